// Starts the real program offscreen and has it save what a person sees: the login dialog, the
// About box and every page of the main window, under build/<tree>/screenshots/.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pages/pages.h"

extern char** environ;

namespace tessary::wizard {
namespace {

// Width and height from a PNG file's header, or {0, 0}.
std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
  if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  return {be32(16), be32(20)};
}

// Runs the program with the environment less `unset` and plus `extra`, and returns what it wrote to
// its standard error; `status` receives its exit status.
std::string RunForStderr(const std::string& program, const std::vector<std::string>& unset,
                         const std::vector<std::string>& extra, const std::string& cwd, int* status) {
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const bool dropped = std::any_of(unset.begin(), unset.end(),
                                     [&](const std::string& name) { return entry.rfind(name + "=", 0) == 0; });
    if (!dropped) env_text.push_back(entry);
  }
  env_text.insert(env_text.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  int err[2];
  if (pipe(err) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], 2);
    close(err[0]);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  close(err[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(err[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return text;
}

// Runs the program with `env_extra` added to the environment; its standard error passes through.
int RunProgram(const std::string& program, const std::vector<std::string>& env_extra, const std::string& cwd) {
  int status = 0;
  std::cerr << RunForStderr(program, {}, env_extra, cwd, &status);
  return status;
}

// A start plays the welcome page's animation, which brings up the media back end. Its debugging
// lines show only when the person asks for Qt's debugging output; warnings show either way (the
// offscreen platform warns that it cannot raise a window).
TEST(PageScreenshots, AStartPrintsDebuggingLinesOnlyWhenAsked) {
  const std::string start = ::testing::TempDir() + "quiet-start-" + std::to_string(getpid());
  ASSERT_EQ(std::system(("rm -rf '" + start + "' && mkdir -p '" + start + "/Support' '" + start + "/shots' && cp '" +
                         TESSARY_BIN_DIR + "/Support/defaults.ini' '" + start + "/Support/' && cp '" +
                         TESSARY_BIN_DIR + "/searchcard.avi' '" + start + "/'")
                            .c_str()),
            0);
  const std::vector<std::string> asking = {"QT_LOGGING_RULES", "QT_LOGGING_CONF", "QT_DEBUG_PLUGINS",
                                           "QT_FFMPEG_DEBUG", "QT_MESSAGE_PATTERN"};
  const std::vector<std::string> common = {"QT_QPA_PLATFORM=offscreen", "TESSARY_SCREENSHOTS=" + start + "/shots",
                                           "QT_MESSAGE_PATTERN=%{type}: %{message}"};
  struct Case {
    const char* name;
    const char* rules;  // QT_LOGGING_RULES, or nullptr
    bool debugging;
  };
  const Case cases[] = {
      {"nothing asked", nullptr, false},
      {"debugging asked", "*.debug=true", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> env = common;
    if (c.rules) env.push_back(std::string("QT_LOGGING_RULES=") + c.rules);
    int status = -1;
    const std::string text = RunForStderr(std::string(TESSARY_BIN_DIR) + "/gorlan", asking, env, start, &status);
    ASSERT_EQ(status, 0) << text;
    EXPECT_NE(text.find("warning: "), std::string::npos) << text;
    EXPECT_EQ(text.find("debug: ") != std::string::npos, c.debugging) << text;
    if (!c.debugging) {
      EXPECT_EQ(text.find("info: "), std::string::npos) << text;
      for (const char* line : {">>>> listing codecs", "Checking HW acceleration", "No HW accelerators found"})
        EXPECT_EQ(text.find(line), std::string::npos) << text;
    }
  }
  std::system(("rm -rf '" + start + "'").c_str());
}

TEST(PageScreenshots, TheProgramSavesEveryFormAndPage) {
  std::string dir = TESSARY_SCREENSHOT_DIR;
  mkdir(dir.c_str(), 0755);
  std::vector<std::string> names = {"login", "about"};
  for (int p = 0; p < kPageCount; ++p) {
    char name[16];
    std::snprintf(name, sizeof name, "page-%02d", p);
    names.push_back(name);
  }
  for (const char* n : {"page-03-bootp-off", "page-06-snmp-off", "page-07-receiver-1-off", "page-08-pc-clock-off",
                        "page-09-basic", "page-13-services-off", "page-05-summary", "page-22-error-log",
                        "page-00-searching", "page-00-found", "page-23-cards", "page-19-list", "page-18-log",
                        "bootp-config", "attention", "progress-running", "progress-success", "progress-failure"})
    names.push_back(n);
  for (const auto& n : names) std::remove((dir + "/" + n + ".png").c_str());
  int status = RunProgram(std::string(TESSARY_BIN_DIR) + "/gorlan",
                          {"QT_QPA_PLATFORM=offscreen", "TESSARY_SCREENSHOTS=" + dir}, ::testing::TempDir());
  ASSERT_EQ(status, 0);
  for (const auto& n : names) {
    auto [width, height] = PngSize(dir + "/" + n + ".png");
    EXPECT_GT(width, 200) << n;
    EXPECT_GT(height, 100) << n;
  }
}

TEST(PageScreenshots, WithoutADisplayTheProgramSaysSoAndFails) {
  std::string program = std::string(TESSARY_BIN_DIR) + "/gorlan";
  // A clean environment: no display of any kind.
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  char path[] = "PATH=/usr/bin:/bin";
  char* envp[] = {path, nullptr};
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 2);
    close(out[0]);
    execve(program.c_str(), argv, envp);
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  EXPECT_NE(text.find("no display"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
}  // namespace tessary::wizard
