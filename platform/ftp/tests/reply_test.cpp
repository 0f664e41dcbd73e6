/*
 * Table tests for ParseReply and ParsePassivePort. ParseReply takes one reply from the front of
 * the bytes and reports how many it used. A multi-line reply ends only at a line starting with the
 * same code and a blank, or the code alone; its lines are joined with a blank. Input that has not
 * yet arrived gives kIncomplete, and bad codes or overlong input give kMalformed.
 */
#include <gtest/gtest.h>

#include <string>

#include "reply.h"

namespace ftp = tessary::ftp;

namespace {

struct ReplyCase {
  const char* what;
  std::string bytes;
  ftp::ParseStatus status;
  int code;
  std::string text;
  size_t consumed;
};

TEST(FtpReplyReader, ReadsOneReplyFromTheStartOfTheBytes) {
  using S = ftp::ParseStatus;
  const std::string huge_line(70000, 'a');
  std::string endless_multi = "220-start\r\n";
  while (endless_multi.size() < 70000) endless_multi += "more\r\n";
  const ReplyCase cases[] = {
      {"single line", "220 Ready\r\n", S::kComplete, 220, "Ready", 11},
      {"line feed alone", "220 Ready\n", S::kComplete, 220, "Ready", 10},
      {"code alone", "200\r\n", S::kComplete, 200, "", 5},
      {"two replies, first taken", "331 Password\r\n230 OK\r\n", S::kComplete, 331, "Password", 14},
      {"multi-line", "220-Welcome\r\n220 Ready\r\n", S::kComplete, 220, "Welcome Ready", 24},
      {"multi-line with inner lines", "230-a\r\nplain\r\n230-b\r\n 230 c\r\n230 d\r\nX", S::kComplete,
       230, "a plain b  230 c d", 36},
      {"multi-line ended by the code alone", "211-a\r\n211\r\n", S::kComplete, 211, "a", 12},
      {"another code does not end it", "230-a\r\n231 b\r\n", S::kIncomplete, 0, "", 0},
      {"unfinished line", "220 Rea", S::kIncomplete, 0, "", 0},
      {"nothing yet", "", S::kIncomplete, 0, "", 0},
      {"control characters blanked", "550 bad\x01name\r\n", S::kComplete, 550, "bad name", 14},
      {"no code", "hello\r\n", S::kMalformed, 0, "", 0},
      {"two digits", "22 x\r\n", S::kMalformed, 0, "", 0},
      {"first digit above 5", "620 x\r\n", S::kMalformed, 0, "", 0},
      {"first digit 0", "020 x\r\n", S::kMalformed, 0, "", 0},
      {"no separator", "220x\r\n", S::kMalformed, 0, "", 0},
      {"endless line", huge_line, S::kMalformed, 0, "", 0},
      {"endless multi-line reply", endless_multi, S::kMalformed, 0, "", 0},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.what);
    ftp::Reply reply;
    size_t consumed = 0;
    ASSERT_EQ(ftp::ParseReply(c.bytes, &reply, &consumed), c.status);
    // Only complete replies fill `reply` and `consumed`; other statuses are checked for their
    // status alone.
    if (c.status != S::kComplete) continue;
    EXPECT_EQ(reply.code, c.code);
    EXPECT_EQ(reply.text, c.text);
    EXPECT_EQ(consumed, c.consumed);
  }
}

TEST(FtpReplyReader, KeepsTheTextBounded) {
  ftp::Reply reply;
  size_t consumed = 0;
  ASSERT_EQ(ftp::ParseReply("220 " + std::string(1000, 'x') + "\r\n", &reply, &consumed),
            ftp::ParseStatus::kComplete);
  EXPECT_EQ(reply.text, std::string(ftp::kMaxReplyText, 'x'));
}

TEST(FtpReplyReader, PassivePort) {
  struct Case {
    const char* text;
    bool found;
    int port;
  };
  // The port is the fifth number times 256 plus the sixth: 195*256+80 = 50000 and 4*256+1 = 1025.
  // A number above 255, a port of 0, five numbers, or an empty last number gives no port.
  const Case cases[] = {
      {"Entering Passive Mode (127,0,0,1,195,80).", true, 50000},
      {"Entering Passive Mode 10,1,2,3,4,1", true, 1025},
      {"=127,0,0,1,0,21", true, 21},
      {"(256,0,0,1,1,1)", false, 0},
      {"(127,0,0,1,0,0)", false, 0},
      {"(1,2,3,4,5)", false, 0},
      {"(1,2,3,4,5,6789)", false, 0},
      {"(1,2,3,4,5,)", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int port = 0;
    EXPECT_EQ(ftp::ParsePassivePort(c.text, &port), c.found);
    if (c.found) {
      EXPECT_EQ(port, c.port);
    }
  }
}

}  // namespace
