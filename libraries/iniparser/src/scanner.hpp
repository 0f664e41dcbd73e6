// The scanner: a longest-match tokenizer with six start states that turns the configuration text
// into tokens for the grammar, resolving sections and keys against the keyword table.
#pragma once

#include <cstddef>
#include <string_view>

#include "keywords.hpp"

namespace quillet {

// Token numbers shared with the grammar; single characters come back as their byte value.
enum TokenCode : int {
  kEndOfInput = 0,
  kLineFeed = '\n',
  kIpValue = 271,
  kWord = 272,
  kNumber = 273,
  kDateValue = 274,
  kTimeValue = 275,
  // A NUL byte in the file: no grammar rule takes it, so it is an error on its line instead of
  // looking like the end of the input.
  kNulByte = 276,
};

enum class StartState { Initial, SectionName, AfterKey, NumberValue, WordValue, DateTimeValue };

struct Token {
  int code = kEndOfInput;
  const KeywordRow* row = nullptr;  // section and key tokens
  std::string_view text;            // the matched input
};

class Scanner {
 public:
  explicit Scanner(std::string_view input) : input_(input) {}

  Token next();

  int line() const { return line_; }
  StartState state() const { return state_; }
  const KeywordRow* currentSection() const { return section_; }

 private:
  std::string_view input_;
  std::size_t pos_ = 0;
  StartState state_ = StartState::Initial;
  const KeywordRow* section_ = nullptr;
  int keyKind_ = 0;
  int line_ = 1;
};

// Longest-match lengths of the value shapes at the start of `s` (0 when there is none).
std::size_t matchIpAddress(std::string_view s);
std::size_t matchDate(std::string_view s);
std::size_t matchTime(std::string_view s);
std::size_t matchText(std::string_view s);

}  // namespace quillet
