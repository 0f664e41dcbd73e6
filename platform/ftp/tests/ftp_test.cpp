/*
 * Tests the ftp_* client calls end to end, against a real FTP server process serving a temporary
 * folder and against scripted servers that send chosen bytes. FtpFiles gives each test its own
 * temporary directory with "server" and "local" folders and sets both time-outs to 3 seconds;
 * FtpRealServer adds a ServerProcess rooted at "server". Upload runs open, login, status box and
 * put in the wizard's order, records the first step that failed, and always closes and quits the
 * handle afterwards. Each check reads the last-error text through LastError, which removes the
 * blanks the library pads it with on the left.
 */
#include "tessary/ftp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "peers.h"
#include "session.h"

namespace fs = std::filesystem;
using ftp_test::Peer;
using ftp_test::ScriptedServer;
using ftp_test::ServerProcess;

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The library right-aligns the text in the caller's buffer, so the leading blanks are cut here; a
// return of 0 means there is no text, and a buffer of blanks alone yields "".
std::string LastError() {
  char buffer[256] = {};
  if (ftp_lasterrorA(buffer, sizeof buffer) == 0) return "";
  std::string text(buffer);
  return text.substr(text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                         : text.find_first_not_of(' '));
}

// The steps of an upload as the wizard calls them; the one that failed.
enum Step { kStored, kOpen, kLogin, kPut };

// A handle of 0 or below counts as a failed open. Login and put run only after the earlier steps
// succeed, so the returned step is the first one that failed.
Step Upload(int port, const char* user, const char* password, const std::string& local,
            const char* remote = "") {
  Step failed = kStored;
  const int handle = ftp_openportA("127.0.0.1", port);
  if (handle <= 0) {
    failed = kOpen;
  } else if (ftp_reloginA(handle, user, password, "") != 0) {
    failed = kLogin;
  } else {
    ftp_statusboxA(handle, 1);
    if (ftp_putA(handle, local.c_str(), remote) != 0) failed = kPut;
  }
  // Runs even when the open failed; HandlesThatNeverOpenedAreHarmless shows that closing and
  // quitting a handle that was never opened returns 0 and leaves the last error unchanged.
  ftp_closewriteA(handle);
  ftp_quitA(handle);
  return failed;
}

class FtpFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and separate tests out of each other's
    // folders. Removing the folder first clears anything an earlier run with the same name left
    // behind.
    dir_ = fs::temp_directory_path() / ("tessary-ftp-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "server");
    fs::create_directories(dir_ / "local");
    tessary::ftp::SetTimeoutMs(3000);
    tessary::ftp::SetStoreReplyTimeoutMs(3000);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A local file of `size` bytes holding every byte value, CR and LF included.
  std::string MakeFile(const std::string& name, size_t size) {
    std::string bytes(size, '\0');
    // Seeding with the size makes the content repeatable for a given size. Each 32-bit draw is cut
    // to its low byte.
    std::mt19937 random(static_cast<unsigned>(size));
    for (char& c : bytes) c = static_cast<char>(random());
    const fs::path path = dir_ / "local" / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path dir_;
};

class FtpRealServer : public FtpFiles {
 protected:
  void SetUp() override {
    FtpFiles::SetUp();
    server_ = std::make_unique<ServerProcess>((dir_ / "server").string());
    // A failed ASSERT in SetUp ends the test before its body runs, so no test talks to a server
    // that is not there.
    ASSERT_GT(server_->port(), 0) << "the FTP server on loopback did not start";
  }
  void TearDown() override {
    server_.reset();
    FtpFiles::TearDown();
  }
  int port() const { return server_->port(); }

  std::unique_ptr<ServerProcess> server_;
};

TEST_F(FtpRealServer, StoredFilesArriveByteForByte) {
  const std::string big = MakeFile("qeltemp.cfg", 300000);
  const std::string empty = MakeFile("empty.bin", 0);
  // Leading zeros are decimal, as the wizard's address check lets them through.
  const int handle = ftp_openportA("127.000.000.001", port());
  ASSERT_GT(handle, 0) << LastError();
  ASSERT_EQ(ftp_reloginA(handle, "rvt", "rvt", ""), 0) << LastError();
  EXPECT_EQ(ftp_statusboxA(handle, 1), 0);
  // An empty remote name stores the file under its own name.
  ASSERT_EQ(ftp_putA(handle, big.c_str(), ""), 0) << LastError();
  ASSERT_EQ(ftp_putA(handle, big.c_str(), "renamed.cfg"), 0) << LastError();
  // A null remote name acts like an empty one: the file is stored under its own name, here as a
  // zero-byte file.
  ASSERT_EQ(ftp_putA(handle, empty.c_str(), nullptr), 0) << LastError();
  EXPECT_EQ(ftp_closewriteA(handle), 0);
  EXPECT_EQ(ftp_quitA(handle), 0);

  EXPECT_EQ(Slurp(dir_ / "server" / "qeltemp.cfg"), Slurp(big));
  EXPECT_EQ(Slurp(dir_ / "server" / "renamed.cfg"), Slurp(big));
  EXPECT_TRUE(fs::exists(dir_ / "server" / "empty.bin"));
  EXPECT_EQ(fs::file_size(dir_ / "server" / "empty.bin"), 0u);
  // Nothing failed, so there is no last error.
  EXPECT_EQ(LastError(), "");
  // The session is gone after quit.
  EXPECT_NE(ftp_putA(handle, big.c_str(), ""), 0);
  // The text names the put step and shows that the handle no longer refers to a session.
  EXPECT_EQ(LastError(), "Store failed: not connected");
}

TEST_F(FtpRealServer, EachFailureStopsAtItsOwnStepWithAUsefulText) {
  const std::string file = MakeFile("tmpbtp.cfg", 5000);
  const std::string missing = (dir_ / "local" / "missing.cfg").string();
  const int closed = ftp_test::ClosedPort();
  struct Case {
    const char* what;
    bool refused_port;
    const char* user;
    const char* password;
    std::string local;
    Step failed;
    std::string error_start;
  };
  // Each case must stop at its own step. The expected text is a prefix of the last error, because
  // server reply texts and OS messages can run on after it.
  const Case cases[] = {
      {"login refused", false, "rvt", "wrong", file, kLogin, "Login failed: 530 "},
      {"unknown user", false, "nobody", "rvt", file, kLogin, "Login failed: 530 "},
      {"line break in the password", false, "rvt", "rvt\r\nDELE x", file, kLogin,
       "Login failed: a line break"},
      {"store refused", false, "viewer", "viewer", file, kPut, "Store failed: 550 "},
      {"local file missing", false, "rvt", "rvt", missing, kPut,
       "Cannot open local file " + missing + ": No such file or directory"},
      {"local path is a folder", false, "rvt", "rvt", (dir_ / "local").string() + "/", kPut,
       "Store failed for \"" + (dir_ / "local").string() + "/\": no usable remote name"},
      {"connection refused", true, "rvt", "rvt", file, kOpen,
       "Error connecting to 127.0.0.1, port " + std::to_string(closed) + ": Connection refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A bad password is entered as "wrong", so login fails at the server. The line-break case
    // expects the library's own "a line break" text and not a server code. The folder path ends in
    // "/" and so has no file name to store under.
    EXPECT_EQ(Upload(c.refused_port ? closed : port(), c.user, c.password, c.local), c.failed);
    // The text is read after the session was closed.
    EXPECT_EQ(LastError().rfind(c.error_start, 0), 0u) << LastError();
  }
  // No case gets past the store, so no file may reach the server.
  EXPECT_FALSE(fs::exists(dir_ / "server" / "tmpbtp.cfg"));
}

TEST_F(FtpFiles, OpeningRefusesBadAddressesAndPorts) {
  struct Case {
    const char* address;
    int port;
    const char* error;
  };
  // The address must be a full dotted IPv4 address. A trailing blank or a host name fails, and a
  // null address shows as an empty one. The port must lie in 1..65535, so both 0 and 65536 are
  // refused before any connection is tried.
  const Case cases[] = {
      {"127.0.0", 21, "Error connecting to 127.0.0, port 21: not an IPv4 address"},
      {"card.example", 21, "Error connecting to card.example, port 21: not an IPv4 address"},
      {"127.0.0.1 ", 21, "Error connecting to 127.0.0.1 , port 21: not an IPv4 address"},
      {nullptr, 21, "Error connecting to , port 21: not an IPv4 address"},
      {"127.0.0.1", 0, "Error connecting to 127.0.0.1, port 0: port out of range"},
      {"127.0.0.1", 65536, "Error connecting to 127.0.0.1, port 65536: port out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_LE(ftp_openportA(c.address, c.port), 0);
    EXPECT_EQ(LastError(), c.error);
  }
}

TEST_F(FtpFiles, HandlesThatNeverOpenedAreHarmless) {
  // Each pass first makes a known last error with a failed open. This shows that close and quit
  // keep that text, while status box and relogin return 1 and relogin replaces the text.
  for (int handle : {0, -1, 4711}) {
    SCOPED_TRACE(handle);
    ASSERT_LE(ftp_openportA("127.0.0.1", 0), 0);
    const std::string before = LastError();
    EXPECT_EQ(ftp_closewriteA(handle), 0);
    EXPECT_EQ(ftp_quitA(handle), 0);
    EXPECT_EQ(LastError(), before);
    EXPECT_EQ(ftp_statusboxA(handle, 1), 1);
    EXPECT_EQ(ftp_reloginA(handle, "rvt", "rvt", ""), 1);
    EXPECT_EQ(LastError(), "Login failed: not connected");
  }
}

TEST_F(FtpFiles, LastErrorStandsRightAlignedInTheCallersBuffer) {
  const int closed = ftp_test::ClosedPort();
  ASSERT_LE(ftp_openportA("127.0.0.1", closed), 0);
  const std::string text =
      "Error connecting to 127.0.0.1, port " + std::to_string(closed) + ": Connection refused";

  // The caller's 80 characters: blanks, the text, the terminator in the last byte.
  auto buffer = std::make_unique<char[]>(80);
  ASSERT_EQ(ftp_lasterrorA(buffer.get(), 80), 1);
  // With a five-digit port the text is 61 characters long, so 18 blanks come first, then the text,
  // and the terminator sits in byte 79.
  EXPECT_EQ(std::string(buffer.get(), 80), std::string(79 - text.size(), ' ') + text + '\0');
  // The last 39 characters before the terminator hold the end of the text, the reason included.
  EXPECT_EQ(std::string(buffer.get() + 79 - 39, 39), text.substr(text.size() - 39));

  // A small buffer gets the end of the text, never more than its size.
  auto small = std::make_unique<char[]>(10);
  ASSERT_EQ(ftp_lasterrorA(small.get(), 10), 1);
  // Ten bytes hold nine characters and the terminator, so only the last nine, "n refused",
  // survive.
  EXPECT_EQ(std::string(small.get(), 10), std::string("n refused") + '\0');

  char untouched[4] = {'a', 'b', 'c', 'd'};
  // A one-byte buffer has no room for any text, so it returns 0 and writes nothing. A null buffer
  // also returns 0.
  EXPECT_EQ(ftp_lasterrorA(untouched, 1), 0);
  EXPECT_EQ(ftp_lasterrorA(nullptr, 80), 0);
  EXPECT_EQ(std::string(untouched, 4), "abcd");
}

// Hand-written servers for what a real server does not do.

// A text longer than the caller's 80 characters keeps its end, where the reason stands, so that
// a caller keeping only the buffer's tail still shows why the step failed.
TEST_F(FtpFiles, LongLastErrorKeepsItsEndInTheCallersBuffer) {
  const std::string reason =
      "421 Too many users are connected from this address right now; please try again later.";
  ftp_test::ScriptedServer server([&](ftp_test::Peer& p) { p.Send(reason + "\r\n"); });
  ASSERT_LE(ftp_openportA("127.0.0.1", server.port()), 0);
  auto buffer = std::make_unique<char[]>(80);
  ASSERT_EQ(ftp_lasterrorA(buffer.get(), 80), 1);
  ASSERT_GT(reason.size(), 79u);
  EXPECT_EQ(std::string(buffer.get(), 80), reason.substr(reason.size() - 79) + '\0');
}

// These script pieces ignore what the client actually sent. They only answer in order, so each one
// fixes how far a script gets before it misbehaves.
void Greet(Peer& peer) { peer.Send("220 Ready.\r\n"); }

void Login(Peer& peer) {
  Greet(peer);
  peer.Command();
  peer.Send("331 Password required.\r\n");
  peer.Command();
  peer.Send("230 Logged in.\r\n");
}

// Answers TYPE, opens the passive listener, accepts the data connection, then answers STOR with
// 150. The script is then ready to read file bytes.
void UpToStore(Peer& peer) {
  Login(peer);
  peer.Command();
  peer.Send("200 Type set to I.\r\n");
  peer.Command();
  peer.Passive();
  peer.AcceptData();
  peer.Command();
  peer.Send("150 Ready for data.\r\n");
}

TEST_F(FtpFiles, MisbehavingServersFailTheirStepWithoutHanging) {
  // A time-out of 300 ms keeps the silent-server cases short. The store reply wait is shortened
  // too, for the "no answer after the data" case.
  tessary::ftp::SetTimeoutMs(300);
  tessary::ftp::SetStoreReplyTimeoutMs(300);
  const std::string file = MakeFile("image.bin", 2 * 1024 * 1024);
  struct Case {
    const char* what;
    std::function<void(Peer&)> script;
    Step failed;
    std::string error;  // the last error contains this
  };
  const Case cases[] = {
      {"421 greeting",
       [](Peer& p) { p.Send("421 Service not available, closing control connection.\r\n"); }, kOpen,
       ": 421 Service not available, closing control connection."},
      {"silent server", [](Peer& p) { p.AwaitClose(); }, kOpen, ": no reply in time"},
      {"hangs up at once", [](Peer&) {}, kOpen, ": closed by the server"},
      {"delay announced again and again",
       [](Peer& p) {
         // Until the client gives up, or a few seconds.
         for (int i = 0; i < 60 && p.Send("120 Ready in a minute.\r\n"); ++i) {
           // A 120 arrives every 50 ms, well inside the 300 ms time-out, yet the expected result
           // is "no reply in time", so repeated preliminary replies do not keep the wait going.
           // The loop stops once Send fails because the client has left.
           std::this_thread::sleep_for(std::chrono::milliseconds(50));
         }
       },
       kOpen, ": no reply in time"},
      {"garbage greeting", [](Peer& p) { p.Send("hello there\r\n"); }, kOpen, ": malformed reply"},
      {"silent after the user name",
       [](Peer& p) {
         Greet(p);
         p.Command();
         p.AwaitClose();
       },
       kLogin, "Login failed: no reply in time"},
      {"account wanted",
       [](Peer& p) {
         Greet(p);
         p.Command();
         p.Send("332 Need account for login.\r\n");
       },
       kLogin, "Login failed: 332 Need account for login."},
      {"passive mode refused",
       [](Peer& p) {
         Login(p);
         p.Command();
         p.Send("200 Type set to I.\r\n");
         p.Command();
         p.Send("500 PASV not understood.\r\n");
         p.Command();
         p.Send("500 EPSV not understood.\r\n");
       },
       kPut, "Passive mode failed: 500 PASV not understood.; 500 EPSV not understood."},
      {"passive mode answered with a delay code",
       [](Peer& p) {
         Login(p);
         p.Command();
         p.Send("200 Type set to I.\r\n");
         p.Command();
         // EPSV follows only after PASV is refused outright. Here the 425 ends the step alone, and
         // the script has no answer prepared for an EPSV.
         p.Send("425 Cannot open passive connection.\r\n");
       },
       kPut, "Passive mode failed: 425 Cannot open passive connection."},
      {"extended passive reply without a port",
       [](Peer& p) {
         Login(p);
         p.Command();
         p.Send("200 Type set to I.\r\n");
         p.Command();
         p.Send("502 PASV not implemented.\r\n");
         p.Command();
         // Port 0 in the extended reply is unusable, so both replies appear in the text, joined by
         // "; ".
         p.Send("229 Entering Extended Passive Mode (|||0|)\r\n");
       },
       kPut, "Passive mode failed: 502 PASV not implemented.; 229 "},
      {"store refused after the data connection",
       [](Peer& p) {
         Login(p);
         p.Command();
         p.Send("200 Type set to I.\r\n");
         p.Command();
         p.Passive();
         p.AcceptData();
         p.Command();
         p.Send("553 Could not create file.\r\n");
       },
       kPut, "Store failed: 553 Could not create file."},
      {"data connection dropped, then 426",
       [](Peer& p) {
         UpToStore(p);
         p.ReadData(1000);
         p.ResetData();
         // The 2 MiB file cannot all fit in the socket buffers, so the client meets the reset
         // while writing. The expected text still carries the server's 426 reply and not the write
         // error.
         p.Send("426 Connection closed; transfer aborted.\r\n");
         p.AwaitClose();
       },
       kPut, "Transfer failed: 426 Connection closed; transfer aborted."},
      {"data and control connections dropped",
       [](Peer& p) {
         UpToStore(p);
         p.ReadData(1000);
         p.ResetData();
       },
       // The file may still fit in the socket buffers, so either loss can be seen first.
       kPut, "Transfer failed: "},
      {"no answer after the data",
       [](Peer& p) {
         UpToStore(p);
         // Reading up to 3 MiB, more than the file, drains the whole upload. No 226 then comes, so
         // the 300 ms store reply wait runs out.
         p.ReadData(3 * 1024 * 1024);
         p.AwaitClose();
       },
       kPut, "Transfer failed: no reply in time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ScriptedServer destructor joins the script thread, so each case finishes before the next
    // server starts.
    ScriptedServer server(c.script);
    EXPECT_EQ(Upload(server.port(), "rvt", "rvt", file), c.failed);
    EXPECT_NE(LastError().find(c.error), std::string::npos) << LastError();
  }
}

// Multi-line replies everywhere, and a passive reply that names another host: the data still goes
// to the server the session is connected to.
TEST_F(FtpFiles, MultiLineRepliesAndAForeignPassiveAddress) {
  const std::string file = MakeFile("qeltemp.cfg", 100000);
  std::string commands, data;
  {
    // The lambda writes `commands` and `data` on the server thread. The enclosing block ends the
    // server, which joins that thread, before the checks read them.
    ScriptedServer server([&](Peer& p) {
      p.Send("220-Welcome\r\n220-to the card\r\n220 Ready.\r\n");
      for (const char* answer : {"331-Password\r\n331 required.\r\n", "230-Welcome\r\n230 in.\r\n",
                                 "200-Type\r\n200 set.\r\n"}) {
        commands += p.Command() + "|";
        p.Send(answer);
      }
      commands += p.Command() + "|";
      p.Passive("10,9,8,7");
      p.AcceptData();
      commands += p.Command() + "|";
      p.Send("150-Opening\r\n150 data connection.\r\n");
      data = p.ReadData(200000);
      p.Send("226-Transfer\r\n226 complete.\r\n");
      commands += p.Command() + "|";
      p.Send("221 Bye.\r\n");
    });
    EXPECT_EQ(Upload(server.port(), "rvt", "rvt", file), kStored) << LastError();
  }
  // The STOR name is the local file's own name, since Upload passes an empty remote name. QUIT is
  // still answered with 221.
  EXPECT_EQ(commands, "USER rvt|PASS rvt|TYPE I|PASV|STOR qeltemp.cfg|QUIT|");
  EXPECT_EQ(data, Slurp(file));
}

// Servers unlike the ones the client was first tried against, each storing the file whole: the
// commands the client sent and the bytes that arrived.
TEST_F(FtpFiles, ServersOfOtherShapesStoreTheFileWhole) {
  tessary::ftp::SetTimeoutMs(300);
  // Every other wait stays at 300 ms while the store reply may take 5 s, so the 1500 ms
  // flash-write case passes only through the longer wait.
  tessary::ftp::SetStoreReplyTimeoutMs(5000);
  const std::string file = MakeFile("image.bin", 150000);
  auto up_to_type = [](Peer& p) {
    Login(p);
    p.Command();
    p.Send("200 Type set to I.\r\n");
  };
  // Reading up to 200000 bytes covers the 150000-byte file, so ReadData returns once the client
  // closes the data connection.
  auto store = [](Peer& p, const char* preliminary, std::string* data) {
    p.AcceptData();
    p.Command();
    p.Send(preliminary);
    *data = p.ReadData(200000);
  };
  struct Case {
    const char* what;
    std::function<void(Peer&, std::string*)> script;
  };
  const Case cases[] = {
      {"user name alone logs in",
       [&](Peer& p, std::string* data) {
         Greet(p);
         p.Command();
         // A 230 right after USER means no password is asked for. The script's next read is TYPE,
         // so no PASS may be sent.
         p.Send("230 Logged in without a password.\r\n");
         p.Command();
         p.Send("200 Type set to I.\r\n");
         p.Command();
         p.Passive();
         store(p, "150 Ready.\r\n", data);
         p.Send("226 Done.\r\n");
       },},
      {"227 without parentheses",
       [&](Peer& p, std::string* data) {
         up_to_type(p);
         p.Command();
         const int port = p.OpenListener();
         // Same numbers as a normal 227 reply but without parentheses. For example, port 50000 is
         // sent as 195,80.
         p.Send("227 Entering Passive Mode 127,0,0,1," + std::to_string(port / 256) + "," +
                std::to_string(port % 256) + "\r\n");
         store(p, "150 Ready.\r\n", data);
         p.Send("226 Done.\r\n");
       },},
      {"125 before the store",
       [&](Peer& p, std::string* data) {
         up_to_type(p);
         p.Command();
         p.Passive();
         store(p, "125 Data connection already open; transfer starting.\r\n", data);
         p.Send("226 Done.\r\n");
       },},
      {"PASV refused, EPSV offered",
       [&](Peer& p, std::string* data) {
         up_to_type(p);
         p.Command();
         p.Send("500 PASV not allowed here.\r\n");
         p.Command();
         const int port = p.OpenListener();
         // The EPSV reply carries only the port. The client connects on the control connection's
         // host.
         p.Send("229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)\r\n");
         store(p, "150 Ready.\r\n", data);
         p.Send("226 Done.\r\n");
       },},
      {"answer after a flash write longer than every other wait",
       [&](Peer& p, std::string* data) {
         up_to_type(p);
         p.Command();
         p.Passive();
         store(p, "150 Ready.\r\n", data);
         std::this_thread::sleep_for(std::chrono::milliseconds(1500));
         p.Send("226 Written to flash.\r\n");
       },},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string data;
    {
      // The block joins the script thread before `data` is compared with the file.
      ScriptedServer server([&](Peer& p) { c.script(p, &data); });
      const int handle = ftp_openportA("127.0.0.1", server.port());
      ASSERT_GT(handle, 0) << LastError();
      EXPECT_EQ(ftp_reloginA(handle, "rvt", "rvt", ""), 0) << LastError();
      EXPECT_EQ(ftp_putA(handle, file.c_str(), ""), 0) << LastError();
      ftp_closewriteA(handle);
      ftp_quitA(handle);
    }
    EXPECT_EQ(data, Slurp(file));
  }
}

}  // namespace
