// Starts the simulated card (the simcard program beside the calling binary) and ends it again.
// Free of any test framework, so that tests and benchmarks share it.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace simcard {

inline std::string BinaryFolder() {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
  return path.substr(0, path.rfind('/'));
}

class CardProcess {
 public:
  // `args` are the card's options; its device path is read from its first line of output and is
  // empty when the card did not start.
  explicit CardProcess(std::vector<std::string> args) {
    const std::string program = BinaryFolder() + "/simcard";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
      pid_ = -1;
      close(out[0]);
      return;
    }
    FILE* lines = fdopen(out[0], "r");
    char line[256] = {};
    if (std::fgets(line, sizeof line, lines) != nullptr) {
      path_ = line;
      while (!path_.empty() && (path_.back() == '\n' || path_.back() == '\r')) path_.pop_back();
    }
    std::fclose(lines);
  }
  ~CardProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  CardProcess(const CardProcess&) = delete;
  CardProcess& operator=(const CardProcess&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& path() const { return path_; }
  const char* device() const { return path_.c_str(); }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string path_;
};

}  // namespace simcard
