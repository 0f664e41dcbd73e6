// The simulated card's command line: its usage text and its refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "card_process.h"

namespace {

struct Outcome {
  int status;
  std::string output;
};

Outcome Simcard(const std::string& args) {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string folder(self, n > 0 ? static_cast<size_t>(n) : 0);
  folder = folder.substr(0, folder.rfind('/'));
  FILE* pipe = popen((folder + "/simcard " + args + " 2>&1").c_str(), "r");
  Outcome run{-1, ""};
  if (pipe == nullptr) return run;
  char buf[512];
  size_t got = 0;
  while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

TEST(SimcardCommandLine, UsageAndRefusals) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--help", 0, "TESSARY_COM1=<printed path>"},
      {"-h", 0, "--other-instance N"},
      {"--frobnicate", 2, "unknown option --frobnicate"},
      {"--drop", 2, "missing value for --drop"},
      {"--drop 0", 2, "bad value for --drop"},
      {"--drop 2,x", 2, "bad value for --drop"},
      {"--late 3", 2, "bad value for --late"},
      {"--time-scale 0", 2, "bad value for --time-scale"},
      {"--baud fast", 2, "bad value for --baud"},
      {"--baud 12345", 2, "bad value for --baud"},
      {"--records /nonexistent/records", 2, "bad records: cannot read /nonexistent/records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Simcard(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Usage: simcard"), std::string::npos);
  }
}

namespace {

std::string Write(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "/simcard-" + name + "-" + std::to_string(getpid());
  std::ofstream(path) << text;
  return path;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

TEST(SimcardRecords, RefusesAFileItCannotRead) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"NetworkSetup 0 SystemIP", "expected: part instance field value"},
      {"Network 0 SystemIP 10.0.0.1", "unknown part"},
      {"NetworkSetup 249 SystemIP 10.0.0.1", "bad instance"},
      {"NetworkSetup x SystemIP 10.0.0.1", "bad instance"},
      {"NetworkSetup 0 SystemAddress 10.0.0.1", "unknown field"},
      {"NetworkSetup 0 BootpEnabled 256", "bad byte value"},
      {"NetworkSetup 0 BootpEnabled ", "bad byte value"},
      {"NetworkSetup 0 SystemIP bad\\q", "bad text value"},
      {"NetworkSetup 0 SystemIP nul\\x00", "bad text value"},
      {"ManufactureSetup 1 VersionText v9", "version texts come from --version0/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string path = Write("bad", std::string("# a comment\n") + c.line + "\n");
    const Outcome run = Simcard("--records " + path);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(path + ":2: " + c.says), std::string::npos) << run.output;
  }
}

// What the card starts with comes back from its dump, with its factory record and version texts.
TEST(SimcardRecords, DumpHoldsTheFactoryRecordAndTheLoadedRecords) {
  const std::string records = Write("records",
                                    "NetworkSetup 0 SystemIP 10.0.0.5\n"
                                    "SystemSetup 1 UserName dev\\x09man\\\\\n"
                                    "DashwellProbe 0 Probe1HighTempThreshold 40\n"
                                    "CorvaneSetup 3 Value12 7\n");
  const std::string dump = ::testing::TempDir() + "/simcard-dump-" + std::to_string(getpid());
  std::remove(dump.c_str());
  simcard::CardProcess card({"--records", records, "--dump", dump, "--version1", "v3.3.1ms5"});
  ASSERT_TRUE(card.started());
  EXPECT_EQ(ReadAll(dump),
            "ManufactureSetup 0 Text0 Tessary Network Management Card\n"
            "ManufactureSetup 0 Text1 ZA0318012345\n"
            "ManufactureSetup 0 Text2 HW05\n"
            "ManufactureSetup 0 Text3 03/14/2003\n"
            "ManufactureSetup 0 Text4 00 C0 B7 A1 B2 C3\n"
            "ManufactureSetup 0 Value5 1\n"
            "ManufactureSetup 0 Value6 0\n"
            "ManufactureSetup 0 VersionText v3.3.1\n"
            "ManufactureSetup 1 VersionText v3.3.1ms5\n"
            "NetworkSetup 0 SystemIP 10.0.0.5\n"
            "DashwellProbe 0 Probe1HighTempThreshold 40\n"
            "SystemSetup 1 UserName dev\\x09man\\\\\n"
            "CorvaneSetup 3 Value12 7\n");
}
