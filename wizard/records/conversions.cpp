/*
 * Converts record values between text words and the numeric codes or Boolean flags stored in
 * records, mostly through small word/code tables. WordToCode and CodeToWord scan a table in order
 * and return the first match, so words must match exactly, including case. An unknown word falls
 * back to a default chosen by each function, and an unknown code gives an empty string or nullopt.
 * Yes/no uses separate tables for writing (upper case) and reading (lower case), so a written word
 * does not read back as kTrue.
 */
#include "records/conversions.h"

#include <span>

namespace tessary::wizard {

namespace {

// Helpers below scan arrays of these rows in order, and the first row whose word or code matches
// wins.
struct WordCode {
  const char* word;
  int code;
};

constexpr WordCode kAuthWords[] = {{"MD5", AuthMd5}, {"Basic", AuthBasic}};
constexpr WordCode kAccessWords[] = {
    {"read", SnmpAccessRead}, {"write", SnmpAccessWrite}, {"noaccess", SnmpAccessNone}};
constexpr WordCode kEnabledWords[] = {{"enabled", 1}, {"disabled", 0}};
// Minute counts map to codes 0 to 6 in order. For example, "10" gives 6 and "3" gives 2.
constexpr WordCode kLogoutWords[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3},
                                     {"5", 4}, {"8", 5}, {"10", 6}};
constexpr WordCode kYesNoWritten[] = {{"YES", kTrue}, {"NO ", kFalse}};
constexpr WordCode kYesNoRead[] = {{"yes", kTrue}, {"no ", kFalse}};
constexpr WordCode kMarks[] = {{"X", kTrue}, {"O", kFalse}};
// Default for unknown logout words; code 2 is the "3" row of kLogoutWords.
constexpr unsigned char kLogoutThreeMinutes = 2;

int WordToCode(std::span<const WordCode> table, const std::string& word, int otherwise) {
  for (const WordCode& row : table)
    if (word == row.word) return row.code;
  return otherwise;
}

std::optional<std::string> CodeToWord(std::span<const WordCode> table, int code) {
  for (const WordCode& row : table)
    if (code == row.code) return std::string(row.word);
  return std::nullopt;
}

std::string CodeToWordOrEmpty(std::span<const WordCode> table, int code) {
  return CodeToWord(table, code).value_or(std::string());
}

}  // namespace

std::string BoolToYesNo(Boolean flag) { return CodeToWordOrEmpty(kYesNoWritten, flag); }

// Any word but "yes" or "no ", including "YES", yields kFalse.
Boolean YesNoToBool(const std::string& word) {
  return static_cast<Boolean>(WordToCode(kYesNoRead, word, kFalse));
}

unsigned char AuthWordToByte(const std::string& word) {
  return static_cast<unsigned char>(WordToCode(kAuthWords, word, 0));
}

std::string AuthByteToWord(unsigned char code) { return CodeToWordOrEmpty(kAuthWords, code); }

// Flags are tested as read, then write, then noaccess, so the first one set wins. With none set
// the result is 0.
unsigned char AccessFlagsToCode(Boolean read, Boolean write, Boolean noaccess) {
  if (read == kTrue) return SnmpAccessRead;
  if (write == kTrue) return SnmpAccessWrite;
  if (noaccess == kTrue) return SnmpAccessNone;
  return 0;
}

void AccessCodeToFlags(int16_t code, Boolean& read, Boolean& write, Boolean& noaccess) {
  // Clearing all three first means an unknown code leaves every flag kFalse.
  read = write = noaccess = kFalse;
  if (code == SnmpAccessRead) read = kTrue;
  else if (code == SnmpAccessWrite) write = kTrue;
  else if (code == SnmpAccessNone) noaccess = kTrue;
}

std::optional<std::string> AccessCodeToWord(unsigned char code) { return CodeToWord(kAccessWords, code); }

// Uses the same priority as AccessFlagsToCode, but with no flag set it returns "read" instead of a
// zero code.
std::string AccessFlagsToWord(Boolean read, Boolean write, Boolean noaccess) {
  if (read == kTrue) return "read";
  if (write == kTrue) return "write";
  if (noaccess == kTrue) return "noaccess";
  return "read";
}

std::string FlagToMark(int16_t flag) { return CodeToWordOrEmpty(kMarks, flag); }

int16_t EnabledWordToInt(const std::string& word) {
  return static_cast<int16_t>(WordToCode(kEnabledWords, word, 0));
}

// Maps directly, without a table: enabled gives MD5, disabled gives Basic, and any other word
// gives an empty string.
std::string EnabledWordToAuthWord(const std::string& word) {
  if (word == "enabled") return "MD5";
  if (word == "disabled") return "Basic";
  return "";
}

std::string IntToEnabledWord(int16_t value) { return CodeToWordOrEmpty(kEnabledWords, value); }

std::string ByteToEnabledWord(unsigned char value) { return CodeToWordOrEmpty(kEnabledWords, value); }

unsigned char LogoutWordToCode(const std::string& word) {
  return static_cast<unsigned char>(WordToCode(kLogoutWords, word, kLogoutThreeMinutes));
}

std::string LogoutCodeToWord(unsigned char code) { return CodeToWordOrEmpty(kLogoutWords, code); }

// Only exactly 1 maps to 1. Values such as 2 or 255 give 0.
int16_t ByteToFlag(unsigned char value) { return value == 1 ? 1 : 0; }

}  // namespace tessary::wizard
