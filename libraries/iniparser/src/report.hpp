// The error log of one parse: numbered report lines with the key and value of the bad entry.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace quillet {

class Reporter {
 public:
  explicit Reporter(std::FILE* log) : log_(log) {}

  // Fill the key or value buffer for the next report; over-long texts are cut to the buffer.
  void setKey(std::string_view key) { copy(key_, sizeof key_, key); }
  void setValue(std::string_view value) { copy(value_, sizeof value_, value); }

  // Writes the buffered key and value (if any) and the message, both numbered `line`, then
  // empties the buffers.
  void report(int line, const char* message);

 private:
  static void copy(char* buffer, std::size_t size, std::string_view text);

  std::FILE* log_;
  char key_[40] = {};
  char value_[280] = {};
};

}  // namespace quillet
