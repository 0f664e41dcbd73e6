// A virtual X display for the walk: Xvfb on a display number it picks itself (so that walks run
// side by side), and the one QApplication of the test program, connected to it through the xcb
// platform. Both end when the test program ends.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

extern char** environ;

namespace tessary::wizard::testing {

class VirtualDisplay {
 public:
  ~VirtualDisplay() { Stop(); }

  // Starts Xvfb; false with the reason when there is none or it did not come up.
  bool Start(const std::string& log, std::string* why) {
    const char* program = "/usr/bin/Xvfb";
    if (access(program, X_OK) != 0) {
      *why = "no /usr/bin/Xvfb (Debian package xvfb)";
      return false;
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
      *why = "no pipe";
      return false;
    }
    // Xvfb writes the display number it took to descriptor 3 once it accepts connections.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                    const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1280x960x24"),
                    const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
    if (posix_spawn(&pid_, program, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    while (pid_ > 0 && poll(&wait, 1, 15000) == 1) {
      char c;
      if (read(ready[0], &c, 1) != 1 || c == '\n') break;
      if (number.size() < 8) number += c;
    }
    close(ready[0]);
    if (number.empty()) {
      *why = "Xvfb did not start (see " + log + ")";
      Stop();
      return false;
    }
    name_ = ":" + number;
    return true;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The display and the application, made on first use.
struct Screen {
  VirtualDisplay display;
  std::unique_ptr<QApplication> qt;
  std::string why;  // why there is none
};

inline Screen*& ScreenSlot() {
  static Screen* made = nullptr;
  return made;
}
inline Screen* ScreenIfMade() { return ScreenSlot(); }

inline Screen& TheScreen() {
  static Screen screen;
  if (ScreenSlot() == nullptr) {
    ScreenSlot() = &screen;
    if (screen.display.Start(::testing::TempDir() + "/walk-xvfb-" + std::to_string(getpid()) + ".log",
                             &screen.why)) {
      setenv("DISPLAY", screen.display.name().c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);  // a real window, not the offscreen platform
      unsetenv("WAYLAND_DISPLAY");
      static int argc = 1;
      static char name[] = "wizard_walk_test";
      static char* argv[] = {name, nullptr};
      screen.qt = std::make_unique<QApplication>(argc, argv);
    }
  }
  return screen;
}

// Closes the application, then the display, before the program ends.
class ScreenCloser : public ::testing::Environment {
 public:
  void TearDown() override {
    if (Screen* screen = ScreenIfMade()) {
      screen->qt.reset();
      screen->display.Stop();
    }
  }
};
// Registered once in every walk program.
inline const ::testing::Environment* const kScreenCloser = ::testing::AddGlobalTestEnvironment(new ScreenCloser);

}  // namespace tessary::wizard::testing
