// The shell against real programs: fake openers (small shell scripts that record their arguments
// and exit as told), real PATH folders, and a detached program that leaves a file behind.
#include "tessary/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace shell = tessary::shell;
namespace fs = std::filesystem;

namespace {

// Returns the whole file as one string, so that a record can be matched against an exact expected
// text.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Shell : public ::testing::Test {
 public:
  std::string dir, record;

  void SetUp() override {
    char pattern[] = "/tmp/shell_test_XXXXXX";
    // mkdtemp fills in the X's in place, so pattern holds the new folder's name; every test works
    // inside that folder and TearDown removes it.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    record = dir + "/record";
  }
  void TearDown() override {
    // setenv changes the whole process, so the opener is unset to keep one test's fake opener out
    // of the next.
    unsetenv("TESSARY_OPENER");
    fs::remove_all(dir);
  }
  // A script that writes its argument count and arguments, one a line, then runs `tail`.
  std::string Script(const std::string& name, const std::string& tail, bool executable = true) {
    std::string path = dir + "/" + name;
    // The record's first line is the argument count, then each argument follows on its own line,
    // so one URL gives "1\n<url>\n". The record is written before `tail` runs, so even an opener
    // that kills itself leaves one.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record << "'\n" << tail << "\n";
    chmod(path.c_str(), executable ? 0755 : 0644);
    return path;
  }
  void UseOpener(const std::string& path) { setenv("TESSARY_OPENER", path.c_str(), 1); }
};

TEST_F(Shell, OpenerExitStatusDecides) {
  struct Case {
    const char* tail;
    bool opened;
  };
  // "kill -9 $$" ends the opener by a signal instead of an exit status, and that must also count
  // as not opened.
  const Case cases[] = {{"exit 0", true}, {"exit 1", false}, {"exit 4", false}, {"kill -9 $$", false}};
  for (const Case& c : cases) {
    UseOpener(Script("opener", c.tail));
    int result = shell::Open("http://10.0.0.1");
    // A result above 32 means opened; the last check pins kOpened at 33, the first value above
    // that line.
    EXPECT_EQ(result > 32, c.opened) << c.tail << " gave " << result;
    EXPECT_EQ(Read(record), "1\nhttp://10.0.0.1\n") << c.tail;
  }
  EXPECT_EQ(shell::kOpened, 33);
}

TEST_F(Shell, TargetIsOneArgumentAndNoShellSeesIt) {
  UseOpener(Script("opener", "exit 0"));
  // A space, a semicolon, a command substitution and backquotes: any shell reading this would
  // create a pwned file or split it into several arguments.
  std::string target = "http://10.0.0.1/a b;touch '" + dir + "/pwned'$(touch " + dir + "/pwned2)`id`";
  EXPECT_EQ(shell::Open(target), shell::kOpened);
  EXPECT_EQ(Read(record), "1\n" + target + "\n");
  EXPECT_FALSE(fs::exists(dir + "/pwned"));
  EXPECT_FALSE(fs::exists(dir + "/pwned2"));
}

TEST_F(Shell, OpenerThatCannotStartIsAFailure) {
  // A missing file, a script without execute permission and a folder. The record stays absent
  // because none of the scripts ever ran.
  for (std::string opener : {dir + "/missing", Script("not-executable", "exit 0", false), std::string(dir)}) {
    UseOpener(opener);
    EXPECT_LE(shell::Open("http://10.0.0.1"), 32) << opener;
  }
  EXPECT_FALSE(fs::exists(record));
}

TEST_F(Shell, OpenerFoundByNameInPath) {
  Script("fake-open", "exit 0");
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Putting dir first makes the bare name resolve to the script. PATH is put back right after the
  // call.
  setenv("PATH", (dir + ":" + old_path).c_str(), 1);
  UseOpener("fake-open");
  int result = shell::Open("http://10.0.0.2");
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(result, shell::kOpened);
  EXPECT_EQ(Read(record), "1\nhttp://10.0.0.2\n");
}

TEST_F(Shell, TargetsThatReadAsOptionsOrNothingAreRefused) {
  UseOpener(Script("opener", "exit 0"));
  // An empty target and one starting with a dash are refused before any program starts.
  EXPECT_EQ(shell::Open(""), shell::kOpenFailed);
  EXPECT_EQ(shell::Open("--help"), shell::kOpenFailed);
  EXPECT_FALSE(fs::exists(record)) << "nothing was started";
}

TEST_F(Shell, DocumentMustExistBeforeTheOpenerRuns) {
  UseOpener(Script("opener", "exit 0"));
  // A missing file, a folder and an empty path all give kFileNotFound without running the opener.
  EXPECT_EQ(shell::OpenDocument(dir + "/help/help.pdf"), shell::kFileNotFound);
  EXPECT_EQ(shell::OpenDocument(dir), shell::kFileNotFound) << "a folder is no document";
  EXPECT_EQ(shell::OpenDocument(""), shell::kFileNotFound);
  EXPECT_FALSE(fs::exists(record));

  fs::create_directory(dir + "/help");
  std::ofstream(dir + "/help/help.pdf") << "%PDF-1.4";
  EXPECT_TRUE(shell::FileExists(dir + "/help/help.pdf"));
  EXPECT_EQ(shell::OpenDocument(dir + "/help/help.pdf"), shell::kOpened);
  EXPECT_EQ(Read(record), "1\n" + dir + "/help/help.pdf\n");

  UseOpener(Script("opener", "exit 3"));
  // Once the document exists, the opener's exit status decides again.
  EXPECT_LE(shell::OpenDocument(dir + "/help/help.pdf"), 32);
}

TEST_F(Shell, RelativeDocumentStartingWithADashIsNoOption) {
  UseOpener(Script("opener", "exit 0"));
  std::ofstream(dir + "/-manual.pdf") << "%PDF";
  std::string old = fs::current_path();
  fs::current_path(dir);
  int result = shell::OpenDocument("-manual.pdf");
  fs::current_path(old);
  EXPECT_EQ(result, shell::kOpened);
  // The name gains a "./" prefix, so the opener reads it as a path and not as an option.
  EXPECT_EQ(Read(record), "1\n./-manual.pdf\n");
}

// The opener runs the handler in the foreground and is still running when the wait ends.
TEST_F(Shell, OpenerStillRunningAfterTheWaitCountsAsOpened) {
  UseOpener(Script("opener", "sleep 3\nexit 1"));
  // The script would exit with 1, but the short wait given as the second argument ends first, and
  // an opener still running is taken as success.
  EXPECT_EQ(shell::Open("http://10.0.0.1", 200), shell::kOpened);
  EXPECT_EQ(Read(record), "1\nhttp://10.0.0.1\n");
}

TEST_F(Shell, SystemInfoProgramIsTheFirstExecutableFound) {
  fs::create_directories(dir + "/a");
  fs::create_directories(dir + "/b");
  fs::create_directories(dir + "/a/hardinfo2");  // a folder with the name
  std::ofstream(dir + "/a/kinfocenter") << "not executable";
  chmod((dir + "/a/kinfocenter").c_str(), 0644);
  for (const char* name : {"hardinfo", "gnome-system-monitor"}) {
    std::string path = dir + "/b/" + name;
    std::ofstream(path) << "#!/bin/sh\n";
    chmod(path.c_str(), 0755);
  }
  // Folder a has only a folder and a non-executable file with wanted names, so the search moves on
  // to b, where hardinfo wins over gnome-system-monitor.
  EXPECT_EQ(shell::FindSystemInfoProgram(dir + "/a:" + dir + "/b"), dir + "/b/hardinfo");
  EXPECT_EQ(shell::FindSystemInfoProgram(dir + "/a"), "");
  EXPECT_EQ(shell::FindSystemInfoProgram(""), "");

  // Relative and empty entries name the current folder: never searched.
  std::string old = fs::current_path();
  fs::current_path(dir + "/b");
  // The current folder holds executables, yet the empty entries, "." and "b" find nothing.
  EXPECT_EQ(shell::FindSystemInfoProgram("::.:b"), "");
  fs::current_path(old);

  // A program earlier in the list wins over one earlier in the path.
  std::string kinfo = dir + "/b/kinfocenter";
  std::ofstream(kinfo) << "#!/bin/sh\n";
  chmod(kinfo.c_str(), 0755);
  fs::create_directories(dir + "/c");
  std::string early = dir + "/c/hardinfo";
  std::ofstream(early) << "#!/bin/sh\n";
  chmod(early.c_str(), 0755);
  // c comes first in the path and holds hardinfo, yet kinfocenter in b wins; the trailing slash
  // still gives a path with a single slash.
  EXPECT_EQ(shell::FindSystemInfoProgram(dir + "/c:" + dir + "/b/"), kinfo);

  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir + "/a:" + dir + "/b").c_str(), 1);
  std::string found = shell::FindSystemInfoProgram();
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(found, kinfo);
}

TEST_F(Shell, StartDetachedDoesNotWaitAndPassesArgumentsAsTheyStand) {
  std::string done = dir + "/done";
  std::string program = Script("info", "touch '" + done + "'");
  // The record must show all three arguments exactly as given: the space kept, no $ expansion and
  // the empty argument still present.
  EXPECT_TRUE(shell::StartDetached(program, {"a b", "$HOME", ""}));
  // The program runs on its own; give it a generous while to leave its file.
  for (int i = 0; i < 1000 && !fs::exists(done); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(done));
  EXPECT_EQ(Read(record), "3\na b\n$HOME\n\n");

  EXPECT_FALSE(shell::StartDetached(dir + "/missing"));
  EXPECT_FALSE(shell::StartDetached(""));
}

}  // namespace
