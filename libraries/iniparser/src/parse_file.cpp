#include "parse_file.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "parser.hpp"

namespace quillet {
namespace {

// The whole file in one buffer, sized from the file's length so a regular file takes one read;
// a file that grows meanwhile, or reports no length, makes the buffer grow. False on a read error.
bool readAll(std::FILE* file, std::unique_ptr<char[]>& buffer, std::size_t& length) {
  constexpr std::size_t kLeast = 16384;
  struct stat status {};
  std::size_t capacity = kLeast;
  if (fstat(fileno(file), &status) == 0 && status.st_size > 0) {
    capacity = std::max(capacity, static_cast<std::size_t>(status.st_size) + 1);
  }
  buffer = std::make_unique_for_overwrite<char[]>(capacity);
  length = 0;
  for (;;) {
    std::size_t wanted = capacity - length;
    std::size_t n = std::fread(buffer.get() + length, 1, wanted, file);
    length += n;
    if (n < wanted) return std::ferror(file) == 0;
    auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
    std::memcpy(larger.get(), buffer.get(), length);
    buffer = std::move(larger);
    capacity *= 2;
  }
}

}  // namespace

int parseIniFile(const char* iniPath, const char* logPath, Records& records, int (*handOver)()) {
  std::FILE* log = logPath != nullptr ? std::fopen(logPath, "w") : nullptr;
  if (log == nullptr) return 2;

  std::unique_ptr<char[]> text;
  std::size_t length = 0;
  std::FILE* ini = iniPath != nullptr ? std::fopen(iniPath, "rb") : nullptr;
  bool readable = ini != nullptr && readAll(ini, text, length);
  if (ini != nullptr) std::fclose(ini);
  if (!readable) {
    std::fprintf(log, "Quillet: Cannot open file: %s\n", iniPath != nullptr ? iniPath : "");
    std::fclose(log);
    return 1;
  }

  int errors = 0;
  int result = parseText(std::string_view(text.get(), length), log, records, errors);
  if (result != 0) {
    std::fprintf(log, "Quillet: parse error\n");
    std::fclose(log);
    return 1;
  }
  if (errors > 0) {
    std::fprintf(log, "Quillet: %d errors\n", errors);
    std::fclose(log);
    return 1;
  }
  std::fclose(log);
  if (handOver != nullptr) handOver();
  return 0;
}

}  // namespace quillet
