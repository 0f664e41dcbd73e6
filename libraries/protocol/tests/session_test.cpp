// The console dialogue, byte for byte and pause for pause, against scripted consoles on a
// pseudo-terminal. Expected transcripts are written out from the dialogue's definition.
#include <dirent.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "link.h"
#include "merrion.h"
#include "pty_line.h"
#include "session.h"
#include "transcript.h"

namespace ml = merrion::link;
namespace session = merrion::session;
using merrion::testing::Frame;
using merrion::testing::Pty;
using merrion::testing::RecordingLine;
using merrion::testing::ScriptedConsole;
using merrion::testing::Step;
using Transcript = std::vector<std::string>;

namespace {

// Both prompts are 14 bytes: two line-end bytes, then 12 characters. The open dialogue's "r 14/14"
// reads therefore fit either prompt, and only the bytes decide the result. In a transcript, "r
// n/m@t" is a read that got n of m bytes with time-out t, "w" is an escaped write, and "p" is a
// pause.
const std::string kUser = "\n\rUser Name : ";
// Without its trailing space this prompt is 13 bytes, which is why the half-done login case reads
// "r 13/13".
const std::string kPassword = "\n\rPassword  : ";
// The acknowledgement the login and command tests expect; reading it costs the four reads that
// AckReads lists.
const std::string kAck = Frame("\x02");
const std::string kMenu14 = "\n\r1- Network\n\r";  // 14 bytes of something else

// Every wait runs ten times faster; the scripted console answers within microseconds.
class Session : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the session lets go of the port while the
  // pseudo-terminal still exists and the next test starts with nothing open.
  void TearDown() override { session::Close(); }
  Pty pty_;
  // Transcripts still show the nominal pauses and time-outs, such as "p 5000", so the expected
  // values do not change with the scale.
  merrion::testing::FastClock clock_{10};
};

// The frame reader's reads for one acknowledgement: SOH, two length bytes, the body.
Transcript AckReads(unsigned timeout) {
  // For example, AckReads(1000) gives three "r 1/1@1000" and then "r 3/3@1000".
  const std::string t = "@" + std::to_string(timeout);
  return {"r 1/1" + t, "r 1/1" + t, "r 1/1" + t, "r 3/3" + t};
}

// Takes the first list by value so that calls can nest, as in Join(Join(kLoginStart, ...),
// AckReads(1000)).
Transcript Join(Transcript a, const Transcript& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A case's description as a test name: words joined in capitals.
std::string Identifier(const char* text) {
  std::string out;
  bool upper = true;
  for (const char* p = text; *p != '\0'; ++p) {
    // The cast keeps bytes above 127 from reaching isalnum and toupper as negative values, which
    // they do not accept.
    if (std::isalnum(static_cast<unsigned char>(*p))) {
      out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
      upper = false;
    } else {
      upper = true;
    }
  }
  return out;
}

// Counts the entries of Linux's /proc/self/fd. The count includes "." and "..", and the directory
// descriptor itself, but that offset is the same on both sides of every comparison.
size_t OpenDescriptors() {
  size_t n = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (readdir(dir) != nullptr) ++n;
  closedir(dir);
  return n;
}

}  // namespace

struct OpenCase {
  const char* name;
  // Each step pairs the bytes the console waits for from the host with the bytes it sends back.
  std::vector<Step> console;
  // The value InitializeComport must return: 0 when the dialogue reached the user-name prompt, 1
  // otherwise.
  int result;
  Transcript transcript;
};

// Lets gtest print the case's description rather than the raw bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// Every dialogue opens with a read that finds nothing to drain, then "\r\r", a 50 ms pause and a
// 14-byte read. A full answer that is not the prompt brings the recovery: ^C after 2 s, then "4\r"
// after 5 s, then a second try without the 50 ms pause. An answer shorter than 14 bytes brings a
// lone SOH that must be answered "TO" before "\r" and a new prompt read.
const OpenCase kOpenCases[] = {
      {"console at its prompt",
       {{"\r\r", kUser}},
       0,
       {"r 0/1@1000", "w \\r\\r", "p 50", "r 14/14@1000"}},
      {"console in its menu: interrupt, log out, ask again",
       {{"\r\r", kMenu14}, {"\x03", ""}, {"4\r", ""}, {"\r\r", kUser}},
       0,
       {"r 0/1@1000", "w \\r\\r", "p 50", "r 14/14@1000", "p 2000", "w \\x03", "p 5000", "w 4\\r", "p 1000",
        "r 0/1@1000", "w \\r\\r", "r 14/14@1000"}},
      {"menu, and still no prompt after the recovery",
       {{"\r\r", kMenu14}, {"\x03", ""}, {"4\r", ""}, {"\r\r", kMenu14}},
       1,
       {"r 0/1@1000", "w \\r\\r", "p 50", "r 14/14@1000", "p 2000", "w \\x03", "p 5000", "w 4\\r", "p 1000",
        "r 0/1@1000", "w \\r\\r", "r 14/14@1000"}},
      {"menu, then a short answer after the recovery",
       {{"\r\r", kMenu14}, {"\x03", ""}, {"4\r", ""}, {"\r\r", "\n\r"}},
       1,
       {"r 0/1@1000", "w \\r\\r", "p 50", "r 14/14@1000", "p 2000", "w \\x03", "p 5000", "w 4\\r", "p 1000",
        "r 0/1@1000", "w \\r\\r", "r 2/14@1000"}},
      {"short answer: a lone SOH is answered TO",
       {{"\r\r", "ab"}, {"\x01", "TO"}, {"\r", kUser}},
       0,
       {"r 0/1@1000", "w \\r\\r", "p 50", "r 2/14@1000", "w \\x01", "r 2/2@1000", "w \\r", "r 14/14@1000"}},
      {"silent console that answers TO",
       {{"\r\r", ""}, {"\x01", "TO"}, {"\r", kUser}},
       0,
       {"r 0/1@1000", "w \\r\\r", "p 50", "r 0/14@1000", "w \\x01", "r 2/2@1000", "w \\r", "r 14/14@1000"}},
      {"lone SOH answered with something else",
       {{"\r\r", ""}, {"\x01", "OT"}},
       1,
       {"r 0/1@1000", "w \\r\\r", "p 50", "r 0/14@1000", "w \\x01", "r 2/2@1000"}},
      {"lone SOH answered short",
       {{"\r\r", ""}, {"\x01", "T"}},
       1,
       {"r 0/1@1000", "w \\r\\r", "p 50", "r 0/14@1000", "w \\x01", "r 1/2@1000"}},
      {"dead line",
       {{"\r\r", ""}, {"\x01", ""}},
       1,
       {"r 0/1@1000", "w \\r\\r", "p 50", "r 0/14@1000", "w \\x01", "r 0/2@1000"}},
      {"prompt after TO is wrong",
       {{"\r\r", ""}, {"\x01", "TO"}, {"\r", kPassword}},
       1,
       {"r 0/1@1000", "w \\r\\r", "p 50", "r 0/14@1000", "w \\x01", "r 2/2@1000", "w \\r", "r 14/14@1000"}},
};

class OpenDialogue : public Session, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenDialogue, InitializeComport) {
  const OpenCase& c = GetParam();
  // The console is made before the recorder, and only the host's line operations appear in the
  // transcript.
  ScriptedConsole console(pty_, c.console);
  RecordingLine line;
  EXPECT_EQ(session::InitializeComport(pty_.path().c_str(), "9600"), c.result);
  EXPECT_EQ(line.entries(), c.transcript);
  // An empty string means the console received exactly the bytes its script expected, in order.
  EXPECT_EQ(console.Problems(), "");
}

INSTANTIATE_TEST_SUITE_P(Consoles, OpenDialogue, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return Identifier(info.param.name); });


TEST_F(Session, InitializeComportDrainsWhatTheConsoleSaidBefore) {
  // "old output" is 10 bytes. The open drains them one read at a time, giving the ten "r 1/1"
  // entries before the usual empty drain read.
  pty_.Feed("old output");
  ScriptedConsole console(pty_, {{"\r\r", kUser}});
  RecordingLine line;
  // The bytes fed before the open are the port's input as the host finds it.
  EXPECT_EQ(session::InitializeComport(pty_.path().c_str(), "9600"), 0);
  Transcript expected(10, "r 1/1@1000");
  expected.insert(expected.end(), {"r 0/1@1000", "w \\r\\r", "p 50", "r 14/14@1000"});
  EXPECT_EQ(line.entries(), expected);
  EXPECT_EQ(console.Problems(), "");
}

TEST_F(Session, InitializeComportSetsTheBaudRateAndFailsOnAMissingPort) {
  ScriptedConsole console(pty_, {{"\r\r", kUser}});
  ASSERT_EQ(session::InitializeComport(pty_.path().c_str(), "19200"), 0);
  termios tio{};
  // O_NONBLOCK keeps the probe's open from waiting on the terminal, and the probe reads the speed
  // the session set on the shared device.
  const int probe = open(pty_.path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_EQ(tcgetattr(probe, &tio), 0);
  close(probe);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
  EXPECT_EQ(console.Problems(), "");
  // Closes the port before the failing calls, so the recorder made next sees only what those calls
  // do.
  session::Close();

  RecordingLine line;
  EXPECT_EQ(session::InitializeComport("/dev/no-such-port", "9600"), 1);
  EXPECT_EQ(session::InitializeComport(nullptr, "9600"), 1);
  EXPECT_TRUE(line.entries().empty()) << "nothing is written when the port does not open";
}

// A second open, or an open while another program holds the port, fails at once.
TEST_F(Session, PortHeldElsewhereCannotBeOpened) {
  tessary::serial::Port other;
  // The other port holds the device for the whole test, so the session's open must fail before it
  // writes anything.
  ASSERT_TRUE(other.Open(pty_.path().c_str()));
  RecordingLine line;
  EXPECT_EQ(session::InitializeComport(pty_.path().c_str(), "9600"), 1);
  EXPECT_TRUE(line.entries().empty());
}

// Reopening closes the port opened before: no descriptor leaks and the old device is free again.
TEST_F(Session, ReopeningClosesTheOldPort) {
  Pty second;
  ScriptedConsole first_console(pty_, {{"\r\r", kUser}});
  ASSERT_EQ(session::InitializeComport(pty_.path().c_str(), "9600"), 0);
  // The count is taken after the first open, so it stays equal only if each of the three reopens
  // closes the port before it.
  const size_t open_before = OpenDescriptors();
  for (int i = 0; i < 3; ++i) {
    ScriptedConsole console(second, {{"\r\r", kUser}});
    ASSERT_EQ(session::InitializeComport(second.path().c_str(), "9600"), 0);
    EXPECT_EQ(console.Problems(), "");
  }
  EXPECT_EQ(OpenDescriptors(), open_before);
  tessary::serial::Port probe;
  EXPECT_TRUE(probe.Open(pty_.path().c_str())) << "the first port was let go";
  EXPECT_FALSE(probe.Open(second.path().c_str())) << "the session holds the second";
}

// Starting the library again lets go of a port left open.
TEST_F(Session, InitializeClosesAPortLeftOpen) {
  ScriptedConsole console(pty_, {{"\r\r", kUser}});
  ASSERT_EQ(ZNIKInitializeComport(pty_.path().c_str(), "9600"), 0);
  const size_t open_before = OpenDescriptors();
  EXPECT_EQ(ZNIKInitialize(0), 0);
  EXPECT_FALSE(ml::Port().IsOpen());
  // Exactly one descriptor fewer: the port's own, and nothing else that the library holds.
  EXPECT_EQ(OpenDescriptors(), open_before - 1);
  tessary::serial::Port probe;
  EXPECT_TRUE(probe.Open(pty_.path().c_str()));
}

// A baud text too long for the settings line is cut, never overrun; the port still opens.
TEST_F(Session, OverlongBaudTextIsHarmless) {
  ScriptedConsole console(pty_, {{"\r\r", kUser}});
  // 300 digits, far longer than any baud text.
  const std::string baud(300, '9');
  EXPECT_EQ(session::InitializeComport(pty_.path().c_str(), baud.c_str()), 0);
  EXPECT_EQ(session::InitializeComport(pty_.path().c_str(), nullptr), 1) << "no console answer a second time";
}

struct LoginCase {
  const char* name;
  const char* user;
  const char* password;
  std::vector<Step> console;
  int result;
  Transcript transcript;
};

void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

// Every login begins with SOH, a drain read and two single "\r" writes, which the console takes as
// one "\r\r" step, then a 14-byte prompt read.
const Transcript kLoginStart = {"w \\x01", "p 500", "r 0/1@1000", "w \\r", "p 50", "w \\r", "p 500", "r 14/14@1000"};

// With the wrong password, the 14 bytes of the user-name prompt are read one at a time in search
// of a frame before a read times out. With "garbage-garbage" (15 bytes), 14 go to the prompt read,
// and the one left over is read before silence. In the half-done case, the user name and its "\r"
// go out as one write, and a 13-byte password prompt then forces one more "\r" and a 14-byte read.
const LoginCase kLoginCases[] = {
      {"at the user-name prompt",
       "rvt",
       "secret",
       {{"\x01", ""}, {"\r\r", kUser}, {"rvt\r", kPassword}, {"secret -p\r", kAck}},
       0,
       Join(Join(kLoginStart, {"w rvt", "r 0/1@1000", "w \\r", "p 500", "r 14/14@1000", "w secret -p\\r"}),
            AckReads(1000))},
      {"empty password still sends the packet-mode mark",
       "admin",
       "",
       {{"\x01", ""}, {"\r\r", kUser}, {"admin\r", kPassword}, {" -p\r", kAck}},
       0,
       Join(Join(kLoginStart, {"w admin", "r 0/1@1000", "w \\r", "p 500", "r 14/14@1000", "w  -p\\r"}),
            AckReads(1000))},
      {"a login left half done: empty line, user name with two line ends, then the password",
       "rvt",
       "pw",
       {{"\x01", ""},
        {"\r\r", kPassword},
        {"\r", kUser},
        {"rvt\r", "\n\rPassword  :"},
        {"\r", kPassword},
        {"pw -p\r", kAck}},
       0,
       Join(Join(kLoginStart, {"r 0/1@1000", "w \\r", "p 500", "r 14/14@1000", "w rvt\\r", "p 500", "r 13/13@1000",
                         "w \\r", "p 500", "r 14/14@1000", "w pw -p\\r"}),
            AckReads(1000))},
      {"wrong password: no acknowledgement",
       "rvt",
       "bad",
       {{"\x01", ""}, {"\r\r", kUser}, {"rvt\r", kPassword}, {"bad -p\r", kUser}},
       1,
       Join(kLoginStart, {"w rvt", "r 0/1@1000", "w \\r", "p 500", "r 14/14@1000", "w bad -p\\r",
                    // the prompt's bytes are skipped looking for a frame, then silence
                    "r 1/1@1000", "r 1/1@1000", "r 1/1@1000", "r 1/1@1000", "r 1/1@1000", "r 1/1@1000",
                    "r 1/1@1000", "r 1/1@1000", "r 1/1@1000", "r 1/1@1000", "r 1/1@1000", "r 1/1@1000",
                    "r 1/1@1000", "r 1/1@1000", "r 0/1@1000"})},
      {"no prompt at all: fails, yet waits for an acknowledgement",
       "rvt",
       "rvt",
       {{"\x01", ""}, {"\r\r", "garbage-garbage"}},
       1,
       Join(kLoginStart, {"r 1/1@1000", "r 0/1@1000"})},
      {"failed on a prompt, acknowledged all the same",
       "rvt",
       "rvt",
       {{"\x01", ""}, {"\r\r", kUser}, {"rvt\r", kUser + kAck}},
       1,
       Join(Join(kLoginStart, {"w rvt", "r 0/1@1000", "w \\r", "p 500", "r 14/14@1000"}), AckReads(1000))},
      {"half done, but no user-name prompt after the empty line",
       "rvt",
       "rvt",
       {{"\x01", ""}, {"\r\r", kPassword}, {"\r", kPassword}},
       1,
       Join(kLoginStart, {"r 0/1@1000", "w \\r", "p 500", "r 14/14@1000", "r 0/1@1000"})},
};

class LoginDialogue : public Session, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginDialogue, LoginPacketMode) {
  const LoginCase& c = GetParam();
  // LoginPacketMode does not open the port itself, so the test opens it and fixes the 1000 ms
  // time-out that every "@1000" in the expected transcripts shows.
  ASSERT_TRUE(ml::Port().Open(pty_.path().c_str()));
  ml::SetReadTimeout(1000);
  ScriptedConsole console(pty_, c.console);
  RecordingLine line;
  EXPECT_EQ(session::LoginPacketMode(c.user, c.password), c.result);
  EXPECT_EQ(line.entries(), c.transcript);
  EXPECT_EQ(console.Problems(), "");
}

INSTANTIATE_TEST_SUITE_P(Consoles, LoginDialogue, ::testing::ValuesIn(kLoginCases),
                         [](const auto& info) { return Identifier(info.param.name); });


TEST_F(Session, CommandFramesWaitFiveSecondsForTheAcknowledgement) {
  struct Case {
    const char* name;
    int (*command)();
    // Held as a pointer, so the length is given as 6 where it is used: the third byte is zero and
    // would otherwise end the string.
    const char* frame;  // six bytes
    std::string reply;
    int result;
  } cases[] = {
      {"end packet mode acknowledged", session::EndPacketMode, "\x01\x03\x00\x84\x40\x04", kAck, 0},
      {"reset acknowledged", session::ResetAdapter, "\x01\x03\x00\xA5\x50\x05", kAck, 0},
      {"end packet mode unanswered", session::EndPacketMode, "\x01\x03\x00\x84\x40\x04", "", 1},
      {"reset answered with data", session::ResetAdapter, "\x01\x03\x00\xA5\x50\x05", Frame(std::string("\x00\x02\xFF", 3)), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh pseudo-terminal for each case, because the case's session::Close releases the port
    // at the end of the loop body.
    Pty pty;
    ASSERT_TRUE(ml::Port().Open(pty.path().c_str()));
    ml::SetReadTimeout(1000);
    ScriptedConsole console(pty, {{std::string(c.frame, 6), c.reply}});
    RecordingLine line;
    EXPECT_EQ(c.command(), c.result);
    ASSERT_FALSE(line.entries().empty());
    EXPECT_EQ(line.entries()[0], "w " + merrion::testing::Escape(std::string(c.frame, 6)));
    // A reply carrying data still yields one byte on the first read; only the unanswered frame
    // reads nothing. The result alone tells which reply counted as an acknowledgement.
    EXPECT_EQ(line.entries()[1], c.result == 0 ? "r 1/1@5000" : (c.reply.empty() ? "r 0/1@5000" : "r 1/1@5000"));
    EXPECT_EQ(ml::ReadTimeout(), 5000u) << "the time-out stays for later reads";
    EXPECT_EQ(console.Problems(), "");
    session::Close();
  }
}

TEST(SessionVersion, CopiesExactlySevenBytes) {
  char buffer[16];
  // The 0x5A filler makes any write past the seventh byte show up in the loop below.
  std::memset(buffer, 0x5A, sizeof buffer);
  EXPECT_EQ(session::CopyVersion(buffer), 0);
  // Six characters plus the terminating NUL make the seven bytes.
  EXPECT_EQ(std::string(buffer, 7), std::string("v1.5.1\0", 7));
  for (size_t i = 7; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0x5A) << i;
  EXPECT_EQ(session::CopyVersion(nullptr), 1);
}

TEST(SessionClosed, CallsOnAClosedPortFailAtTheirFirstRead) {
  // This suite has no fixture, so it brings its own scaled clock; the failing reads then time out
  // quickly.
  merrion::testing::FastClock clock(100);
  // Ensures no port is open, whatever earlier tests left behind.
  session::Close();
  EXPECT_EQ(session::LoginPacketMode("rvt", "rvt"), 1);
  EXPECT_EQ(session::EndPacketMode(), 1);
  EXPECT_EQ(session::ResetAdapter(), 1);
  // Closing an already closed session still succeeds.
  EXPECT_EQ(session::Close(), 0);
}
