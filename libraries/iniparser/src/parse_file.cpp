#include "parse_file.hpp"

#include <cstdio>
#include <string>

#include "parser.hpp"

namespace quillet {
namespace {

bool readAll(std::FILE* file, std::string& out) {
  char chunk[16384];
  for (;;) {
    std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
    out.append(chunk, n);
    if (n < sizeof chunk) return std::ferror(file) == 0;
  }
}

}  // namespace

int parseIniFile(const char* iniPath, const char* logPath, Records& records, int (*handOver)()) {
  std::FILE* log = logPath != nullptr ? std::fopen(logPath, "w") : nullptr;
  if (log == nullptr) return 2;

  std::string text;
  std::FILE* ini = iniPath != nullptr ? std::fopen(iniPath, "rb") : nullptr;
  bool readable = ini != nullptr && readAll(ini, text);
  if (ini != nullptr) std::fclose(ini);
  if (!readable) {
    std::fprintf(log, "Quillet: Cannot open file: %s\n", iniPath != nullptr ? iniPath : "");
    std::fclose(log);
    return 1;
  }

  int errors = 0;
  int result = parseText(text, log, records, errors);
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
