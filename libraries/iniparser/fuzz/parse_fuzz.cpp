// Arbitrary bytes as a configuration file: scanner, grammar, value checks, reports and setters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "parser.hpp"
#include "records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::FILE* log = std::fopen("/dev/null", "w");
  static quillet::Records records;
  records.resetEnables();
  int errors = 0;
  quillet::parseText(std::string_view(reinterpret_cast<const char*>(data), size), log, records, errors);
  return 0;
}
