// Desktop shell on posix_spawn: the opener and its exit status, the system-information program.
#include "tessary/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace tessary::shell {

namespace {

// Starts `program` with `args`, standard input from /dev/null; -1 when it could not be started
// (posix_spawnp reports a failed exec too).
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, bool own_session) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with no signal blocked, and with the signals a program commonly ignores
  // (a network client ignores SIGPIPE) back at their defaults.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (own_session) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attr, flags);

  pid_t pid = -1;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Collects the child's exit once it ends, so that no zombie is left behind.
void ReapLater(pid_t pid) {
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

std::string Opener() {
  const char* named = std::getenv("TESSARY_OPENER");
  return named && *named ? named : "xdg-open";
}

bool Executable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

int Open(const std::string& target, int wait_ms) {
  if (target.empty() || target[0] == '-') return kOpenFailed;
  pid_t pid = Spawn(Opener(), {target}, false);
  if (pid < 0) return kOpenFailed;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(wait_ms, 0));
  auto step = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kOpened : kOpenFailed;
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return kOpenFailed;  // its status is lost (children reaped elsewhere): unknown
    if (std::chrono::steady_clock::now() >= deadline) {
      ReapLater(pid);
      return kOpened;
    }
    std::this_thread::sleep_for(step);
    step = std::min(step * 2, std::chrono::milliseconds(50));
  }
}

int OpenDocument(const std::string& path, int wait_ms) {
  if (!FileExists(path)) return kFileNotFound;
  return Open(path[0] == '-' ? "./" + path : path, wait_ms);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

const std::vector<std::string>& SystemInfoPrograms() {
  // Dedicated information centres first, then system monitors that show the system's details.
  static const std::vector<std::string> kPrograms = {"kinfocenter", "hardinfo2", "hardinfo", "cpu-x",
                                                     "gnome-system-monitor", "mate-system-monitor"};
  return kPrograms;
}

std::string FindSystemInfoProgram(const std::string& search_path) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= search_path.size()) {
    size_t colon = search_path.find(':', start);
    if (colon == std::string::npos) colon = search_path.size();
    std::string folder = search_path.substr(start, colon - start);
    // An empty or relative entry would mean the current folder: never run a program from there.
    if (!folder.empty() && folder[0] == '/') folders.push_back(folder);
    start = colon + 1;
  }
  for (const std::string& program : SystemInfoPrograms())
    for (const std::string& folder : folders) {
      std::string path = folder + (folder.back() == '/' ? "" : "/") + program;
      if (Executable(path)) return path;
    }
  return "";
}

std::string FindSystemInfoProgram() {
  const char* path = std::getenv("PATH");
  return FindSystemInfoProgram(path ? path : "");
}

bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return false;
  pid_t pid = Spawn(program, args, true);
  if (pid < 0) return false;
  ReapLater(pid);
  return true;
}

}  // namespace tessary::shell
