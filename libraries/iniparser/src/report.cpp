/*
 * Writes the log lines of a parse: at most one context line with the buffered key and value, then
 * the message line.
 */
#include "report.hpp"

#include <algorithm>
#include <cstring>

namespace quillet {

void Reporter::copy(char* buffer, std::size_t size, std::string_view text) {
  // Size must be at least 1. A 300-character value is cut to 279 characters in value_.
  std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

void Reporter::report(int line, const char* message) {
  if (log_ != nullptr) {
    if (key_[0] != '\0' && value_[0] != '\0') {
      std::fprintf(log_, "Harrowby: Line %d, %s = %s\n", line, key_, value_);
    } else if (key_[0] != '\0') {
      std::fprintf(log_, "Harrowby: Line %d, %s\n", line, key_);
    } else if (value_[0] != '\0') {
      std::fprintf(log_, "Harrowby: Line %d, %s\n", line, value_);
    }
    std::fprintf(log_, "Harrowby: Line %d, %s\n", line, message);
  }
  // Cleared even without a log, so a stale key never reaches a later report.
  key_[0] = '\0';
  value_[0] = '\0';
}

}  // namespace quillet
