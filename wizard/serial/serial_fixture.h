// Test helpers for the serial session: the wizard with the real Merrion and Quillet (and a BOOTP
// server that never comes up, so no timer message interrupts), the simulated card on COM1 to COM4,
// lines where nothing answers, and the card's own record of what reached it.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

 protected:
  int master_ = -1;
  std::string path_;
};

// The tries of a port search, in the order the lines saw them: "COM1 2400" for each.
class TryLog {
 public:
  void Add(std::string entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  std::vector<std::string> entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

// A silent line that notes every try of the port search reaching it, with the rate the line ran at.
// A try wakes the console with "\r\r" and, unanswered, ends with a lone SOH; so a carriage return
// that comes first or after an SOH starts a try.
class ListeningLine : public SilentLine {
 public:
  ListeningLine(std::string name, TryLog& log) : name_(std::move(name)), log_(log) {
    thread_ = std::thread([this] { Listen(); });
  }
  ~ListeningLine() {
    stop_ = true;
    thread_.join();
  }

 private:
  static const char* RateText(speed_t speed) {
    static const std::pair<speed_t, const char*> kRates[] = {
        {B1200, "1200"}, {B2400, "2400"}, {B4800, "4800"}, {B9600, "9600"}, {B19200, "19200"}, {B38400, "38400"}};
    for (const auto& [code, text] : kRates)
      if (code == speed) return text;
    return "other";
  }
  void Listen() {
    int last = -1;
    while (!stop_) {
      pollfd pfd{master_, POLLIN, 0};
      if (poll(&pfd, 1, 20) <= 0) continue;
      unsigned char byte = 0;
      if ((pfd.revents & POLLIN) == 0 || read(master_, &byte, 1) != 1) {
        usleep(5000);  // nobody holds the line open
        continue;
      }
      if (byte == '\r' && (last == -1 || last == 0x01)) {
        termios tio{};
        tcgetattr(master_, &tio);
        log_.Add(name_ + " " + RateText(cfgetospeed(&tio)));
      }
      last = byte;
    }
  }

  std::string name_;
  TryLog& log_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// True when another opener can take the device as the serial layer does (its lock included).
inline bool FreeForAnotherOpener(const std::string& device) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) close(fd);
  return free;
}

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
  pid_t pid() const { return process_->pid(); }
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

  // The real Merrion and Quillet, and a BOOTP server that stays in its start-up. `before_start`
  // runs once the program's forms exist, before it starts.
  void StartWizard(const std::function<void()>& before_start = {}) {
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
    if (before_start) before_start();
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
