// The simulated card's command line: its usage text and its refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Simcard(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Usage: simcard"), std::string::npos);
  }
}
