// The page-to-record conversions in both directions, with the inputs they do not know.
#include "records/conversions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessary::wizard {
namespace {

// Pairs an input with the result the conversion must give. The tables below walk these pairs, so
// each failure message names the input that broke.
template <class In, class Out>
struct Case {
  In in;
  Out out;
};

TEST(Conversions, YesNoWords) {
  // 1 and -2 show that only exactly -1 and 0 have words; any other value, even a non-zero one,
  // gives the empty text.
  const Case<Boolean, std::string> to_word[] = {{kTrue, "YES"}, {kFalse, "NO "}, {1, ""}, {-2, ""}};
  for (const auto& c : to_word) EXPECT_EQ(BoolToYesNo(c.in), c.out) << c.in;
  // The False word keeps its trailing blank, so its length is 3, not 2.
  EXPECT_EQ(BoolToYesNo(kFalse).size(), 3u);

  // Words are read in lower case, the "no" word with its blank; everything else is False.
  const Case<std::string, Boolean> to_flag[] = {
      {"yes", kTrue}, {"no ", kFalse}, {"no", kFalse}, {"NO ", kFalse}, {"YES", kFalse},
      {"yes ", kFalse}, {"", kFalse}};
  // The input is printed in quotes so that a trailing blank shows in the failure message.
  for (const auto& c : to_flag) EXPECT_EQ(YesNoToBool(c.in), c.out) << '"' << c.in << '"';
}

TEST(Conversions, AuthenticationWords) {
  // Only the exact words MD5 and Basic are known. Other letter case or a trailing blank falls to
  // 0, which is also Basic's code, so an unknown word and Basic give the same byte.
  const Case<std::string, unsigned char> to_byte[] = {
      {"MD5", 1}, {"Basic", 0}, {"md5", 0}, {"basic", 0}, {"MD5 ", 0}, {"", 0}};
  for (const auto& c : to_byte) EXPECT_EQ(AuthWordToByte(c.in), c.out) << '"' << c.in << '"';
  // Codes other than 0 and 1 give the empty text rather than a default word.
  const Case<unsigned char, std::string> to_word[] = {{1, "MD5"}, {0, "Basic"}, {2, ""}, {255, ""}};
  // int() prints the byte as a number rather than as a character.
  for (const auto& c : to_word) EXPECT_EQ(AuthByteToWord(c.in), c.out) << int(c.in);
  EXPECT_EQ(AuthMd5, 1);
  EXPECT_EQ(AuthBasic, 0);
}

struct AccessCase {
  Boolean read, write, noaccess;
  unsigned char code;
  const char* word;
};

// In the row {1, kTrue, kFalse}, 1 is not True, so read is skipped and write wins. In {1, 1, 1} no
// flag is True, so the code is 0 while the word falls back to read.
TEST(Conversions, AccessFlagsToCodeAndWord) {
  // The first True flag wins; only -1 counts as True.
  const AccessCase cases[] = {
      {kTrue, kFalse, kFalse, 0x20, "read"},   {kFalse, kTrue, kFalse, 0x21, "write"},
      {kFalse, kFalse, kTrue, 0x22, "noaccess"}, {kTrue, kTrue, kFalse, 0x20, "read"},
      {kFalse, kTrue, kTrue, 0x21, "write"},   {kFalse, kFalse, kFalse, 0, "read"},
      {1, 1, 1, 0, "read"},                    {1, kTrue, kFalse, 0x21, "write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.read << ' ' << c.write << ' ' << c.noaccess);
    EXPECT_EQ(AccessFlagsToCode(c.read, c.write, c.noaccess), c.code);
    EXPECT_EQ(AccessFlagsToWord(c.read, c.write, c.noaccess), c.word);
  }
}

// 0x120 shares its low byte with 0x20 yet sets no flag, so the full 16-bit code is compared, not
// its low byte.
TEST(Conversions, AccessCodeToFlagsClearsFirst) {
  const struct {
    int16_t code;
    Boolean read, write, noaccess;
  } cases[] = {{0x20, kTrue, kFalse, kFalse}, {0x21, kFalse, kTrue, kFalse},
               {0x22, kFalse, kFalse, kTrue}, {0x23, kFalse, kFalse, kFalse},
               {0, kFalse, kFalse, kFalse},   {0x120, kFalse, kFalse, kFalse}};
  for (const auto& c : cases) {
    Boolean read = kTrue, write = kTrue, noaccess = kTrue;  // stale flags must not survive
    AccessCodeToFlags(c.code, read, write, noaccess);
    EXPECT_EQ(read, c.read) << c.code;
    EXPECT_EQ(write, c.write) << c.code;
    EXPECT_EQ(noaccess, c.noaccess) << c.code;
  }
}

TEST(Conversions, AccessCodeToWordHasNoValueForUnknownCodes) {
  EXPECT_EQ(AccessCodeToWord(0x20), std::optional<std::string>("read"));
  EXPECT_EQ(AccessCodeToWord(0x21), std::optional<std::string>("write"));
  EXPECT_EQ(AccessCodeToWord(0x22), std::optional<std::string>("noaccess"));
  // No value is not the empty text.
  EXPECT_EQ(AccessCodeToWord(0x23), std::nullopt);
  // An unknown code compares unequal to an optional that holds the empty text.
  EXPECT_NE(AccessCodeToWord(0x23), std::optional<std::string>(""));
  EXPECT_EQ(AccessCodeToWord(0), std::nullopt);
}

TEST(Conversions, FlagToMark) {
  // Only -1 and 0 have marks. Positive values such as 1 and 2 give the empty text.
  const Case<int16_t, std::string> cases[] = {{kTrue, "X"}, {kFalse, "O"}, {1, ""}, {2, ""}};
  for (const auto& c : cases) EXPECT_EQ(FlagToMark(c.in), c.out) << c.in;
}

TEST(Conversions, EnabledWords) {
  const Case<std::string, int16_t> to_int[] = {
      {"enabled", 1}, {"disabled", 0}, {"Enabled", 0}, {"enabled ", 0}, {"", 0}};
  for (const auto& c : to_int) EXPECT_EQ(EnabledWordToInt(c.in), c.out) << '"' << c.in << '"';

  const Case<std::string, std::string> to_auth[] = {
      {"enabled", "MD5"}, {"disabled", "Basic"}, {"ENABLED", ""}, {"MD5", ""}, {"", ""}};
  // A word that is already an authentication word, such as MD5, is not known here and gives the
  // empty text.
  for (const auto& c : to_auth) EXPECT_EQ(EnabledWordToAuthWord(c.in), c.out) << '"' << c.in << '"';

  // -1, the wizard's True, is not "enabled"; only exactly 1 is.
  const Case<int16_t, std::string> from_int[] = {{1, "enabled"}, {0, "disabled"}, {-1, ""}, {2, ""}};
  for (const auto& c : from_int) EXPECT_EQ(IntToEnabledWord(c.in), c.out) << c.in;
  const Case<unsigned char, std::string> from_byte[] = {
      {1, "enabled"}, {0, "disabled"}, {2, ""}, {255, ""}};
  for (const auto& c : from_byte) EXPECT_EQ(ByteToEnabledWord(c.in), c.out) << int(c.in);
}

TEST(Conversions, LogoutWordsAndCodesRoundTrip) {
  const Case<std::string, unsigned char> minutes[] = {
      {"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}, {"5", 4}, {"8", 5}, {"10", 6}};
  // Each pair is checked both ways, for example "8" gives code 5 and code 5 gives "8".
  for (const auto& c : minutes) {
    EXPECT_EQ(LogoutWordToCode(c.in), c.out) << c.in;
    EXPECT_EQ(LogoutCodeToWord(c.out), c.in) << int(c.out);
  }
  // Unknown words fall back to three minutes; unknown codes have no word.
  for (const char* word : {"6", "", "01", "10 ", "9"}) EXPECT_EQ(LogoutWordToCode(word), 2) << word;
  // Codes past 6 have no word.
  for (unsigned char code : {7, 8, 255}) EXPECT_EQ(LogoutCodeToWord(code), "") << int(code);
}

TEST(Conversions, ByteToFlag) {
  // Only 1 gives 1, not -1, so the result is a check-box value rather than a wizard True.
  const Case<unsigned char, int16_t> cases[] = {{0, 0}, {1, 1}, {2, 0}, {255, 0}};
  for (const auto& c : cases) EXPECT_EQ(ByteToFlag(c.in), c.out) << int(c.in);
}

}  // namespace
}  // namespace tessary::wizard
