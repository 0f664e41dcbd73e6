// Test helpers for the serial session: the wizard with the real Merrion and Quillet (and a BOOTP
// server that never comes up, so no timer message interrupts), the simulated card on COM1 to COM4,
// lines where nothing answers, and the card's own record of what reached it.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/simcard/card_process.h"
#include "forms/login_form.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {

// Every protocol pause and time-out of the session runs this many times faster, on the card too.
inline constexpr int kTimeScale = 5;
inline const char* const kComNames[] = {"TESSARY_COM1", "TESSARY_COM2", "TESSARY_COM3", "TESSARY_COM4"};

// A serial line with nothing on it: the host's bytes go unanswered.
class SilentLine {
 public:
  SilentLine() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    path_ = ptsname(master_);
    termios tio{};
    tcgetattr(master_, &tio);
    cfmakeraw(&tio);
    tcsetattr(master_, TCSANOW, &tio);
  }
  ~SilentLine() {
    if (master_ >= 0) close(master_);
  }
  SilentLine(const SilentLine&) = delete;
  SilentLine& operator=(const SilentLine&) = delete;
  const std::string& path() const { return path_; }

 private:
  int master_ = -1;
  std::string path_;
};

// True while this process holds the device open.
inline bool HeldOpen(const std::string& device) {
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return false;
  bool held = false;
  while (dirent* entry = readdir(fds)) {
    char target[PATH_MAX] = {};
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n > 0 && device == std::string(target, static_cast<size_t>(n))) held = true;
  }
  closedir(fds);
  return held;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The simulated card with its log of what it received and its records kept in a file.
class Card {
 public:
  Card(const std::string& name, std::vector<std::string> args) {
    const std::string base = ::testing::TempDir() + "/card-" + name + "-" + std::to_string(getpid());
    log_ = base + ".log";
    dump_ = base + ".records";
    std::remove(log_.c_str());
    std::remove(dump_.c_str());
    args.insert(args.end(), {"--time-scale", std::to_string(kTimeScale), "--log", log_, "--dump", dump_});
    process_ = std::make_unique<simcard::CardProcess>(args);
    EXPECT_TRUE(process_->started() && !process_->path().empty()) << "the simulated card did not start";
  }
  const std::string& path() const { return process_->path(); }
  std::vector<std::string> Log() const { return ReadLines(log_); }
  bool Logged(const std::string& start) const {
    for (const std::string& line : Log())
      if (line.rfind(start, 0) == 0) return true;
    return false;
  }
  // "NetworkSetup 0 SystemIP" -> "10.0.0.5": what the card holds now.
  std::map<std::string, std::string> Records() const {
    std::map<std::string, std::string> records;
    for (const std::string& line : ReadLines(dump_)) {
      size_t space = line.find(' ');
      for (int i = 0; i < 2 && space != std::string::npos; ++i) space = line.find(' ', space + 1);
      if (space != std::string::npos) records[line.substr(0, space)] = line.substr(space + 1);
    }
    return records;
  }

 private:
  std::string log_, dump_;
  std::unique_ptr<simcard::CardProcess> process_;
};

class SerialTest : public WizardTest {
 protected:
  void SetUp() override {
    setenv("TESSARY_SERIAL_TIME_SCALE", std::to_string(kTimeScale).c_str(), 1);
    for (const char* name : kComNames) setenv(name, "/nonexistent/serial-port", 1);
  }
  void TearDown() override {
    WizardTest::TearDown();
    for (const char* name : kComNames) unsetenv(name);
  }

  // COM1 to COM4 reach these devices ("" for a port that does not exist).
  void MapPorts(const std::vector<std::string>& devices) {
    for (size_t i = 0; i < 4; ++i) {
      const std::string device = i < devices.size() && !devices[i].empty() ? devices[i] : "/nonexistent/serial-port";
      setenv(kComNames[i], device.c_str(), 1);
    }
  }

  // The real Merrion and Quillet, and a BOOTP server that stays in its start-up.
  void StartWizard() {
    const std::string folder = ::testing::TempDir() + "/serial-libraries-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    const std::pair<std::string, std::string> links[] = {
        {"libmerrion.so", std::string(TESSARY_BIN_DIR) + "/libmerrion.so"},
        {"libquillet.so", std::string(TESSARY_BIN_DIR) + "/libquillet.so"},
        {"libtarnwell.so", FakeFolder("starting") + "/libtarnwell.so"},
    };
    for (const auto& [name, target] : links) {
      const std::string link = folder + "/" + name;
      unlink(link.c_str());
      ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
    }
    Open(folder);
    ASSERT_TRUE(gorlan_->Start());
  }

  // Answers the next login dialog with a pair (OK) or with Cancel.
  void AnswerLoginDialog(const std::string& user, const std::string& password, bool ok = true) {
    ui_->WhenShown("LoginForm", [user, password, ok](forms::Form& form) {
      auto& login = static_cast<LoginForm&>(form);
      login.Get<forms::TextBox>("LoginFormUsername").SetText(user);
      login.Get<forms::TextBox>("LoginFormPassword").SetText(password);
      forms::person::Click(login.Get<forms::CommandButton>(ok ? "cmdOK" : "cmdCancel"));
    });
  }
};

}  // namespace tessary::wizard::testing
