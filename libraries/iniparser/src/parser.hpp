// One parse of a configuration text: the scanner, the reporter, the port check and the error
// count that the grammar's actions share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "checks.hpp"
#include "keywords.hpp"
#include "records.hpp"
#include "report.hpp"
#include "scanner.hpp"

namespace quillet {

// A token's text as the grammar's value stack holds it (a plain pair, so it fits a union).
struct TokenText {
  const char* data;
  std::size_t size;
  std::string_view view() const { return {data, size}; }
};

class ParseContext {
 public:
  ParseContext(std::string_view input, std::FILE* log, Records& records)
      : scanner(input), reporter(log), records_(records) {}

  Scanner scanner;
  Reporter reporter;
  PortCheck ports;
  int errors = 0;

  // Room for the local date or time that "now" stands for.
  char nowText[16] = {};

  void report(const char* message) { reporter.report(scanner.line(), message); }
  // The report of a key's error alternative: the key's name, any value a check left, the message.
  void keyReport(const KeywordRow* key, const char* message);
  // A name that is no key of the current section.
  void unknownKey(TokenText word);
  // A value that failed its check: remembered for the key's report and counted.
  void refuse(const KeywordRow* key, TokenText value);

  // A checked value waits for its line to end: kept at the line feed (commit), dropped when the
  // line turns out to hold an error after it.
  void storeText(const KeywordRow* key, TokenText text);
  void storeByte(const KeywordRow* key, std::uint8_t value);
  void commit();
  void drop() { pending_.key = nullptr; }

 private:
  struct Pending {
    const KeywordRow* key = nullptr;
    bool isText = false;
    TokenText text{};  // points into the input or nowText, both alive until the line ends
    std::uint8_t byte = 0;
  };

  Records& records_;
  Pending pending_;
};

// Runs the grammar over the context's input; 0 at the end of the input, 1 when the recovery gave
// up, 2 when the parser's stacks overflowed.
int runGrammar(ParseContext& context);

// Parses `text`, writing reports to `log` and good values into `records`; `errors` gets the count.
int parseText(std::string_view text, std::FILE* log, Records& records, int& errors);

}  // namespace quillet
