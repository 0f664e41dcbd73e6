/*
 * Builds a two-namespace network for tests and runs helper programs in it. spawn and run start
 * programs by absolute path with standard input from /dev/null, and Child keeps one running until
 * wait or its destructor, which sends SIGTERM. Link::create first deletes namespaces whose owning
 * process is gone, then makes a server and a client namespace joined by a veth pair with addresses
 * and links up; its destructor deletes them and the temporary folder. enter and leave move the
 * calling thread between namespaces, and in_client, in_server and client_command wrap commands in
 * ip netns exec.
 */
#include "testbed.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace tarnwell::testbed {
namespace {

// Absolute paths, since posix_spawn does not search PATH; create checks that both are executable.
constexpr char kIp[] = "/usr/sbin/ip";
constexpr char kPython[] = "/usr/bin/python3";

// Standard input is always /dev/null. An output or errors file is created or truncated with mode
// 0600, and quiet sends only the streams without a file to /dev/null. Returns -1 when the spawn
// fails.
pid_t spawn(const std::vector<std::string>& argv, const char* output, bool quiet, const char* errors = nullptr) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output != nullptr)
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  else if (quiet)
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errors != nullptr)
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  else if (quiet)
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawn reports failure through its return value, so pid is reset rather than trusted.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A death by signal, such as the SIGTERM from ~Child, yields -1, as does a failed waitpid.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Namespaces left by a test program that crashed: their owner's pid is gone.
void remove_orphans() {
  DIR* dir = opendir("/run/netns");
  if (dir == nullptr) return;
  std::vector<std::string> orphans;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // Names are "tarnwell-", one letter, then the owner's pid, so parsing starts at index 10:
    // "tarnwell-s4242x0" gives atol("4242x0") = 4242, which stops at the x.
    if (name.rfind("tarnwell-", 0) != 0 || name.size() < 11) continue;
    pid_t owner = static_cast<pid_t>(std::atol(name.c_str() + 10));
    // Only ESRCH means the owner is gone; a process that merely may not be signalled still exists
    // and keeps its namespace.
    if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) orphans.push_back(name);
  }
  closedir(dir);
  // Deletion waits until the directory is closed rather than changing it during the scan.
  for (const std::string& name : orphans) {
    pid_t pid = spawn({kIp, "netns", "del", name}, nullptr, true);
    if (pid > 0) wait_for(pid);
  }
}

}  // namespace

int run(const std::vector<std::string>& argv, bool quiet) {
  pid_t pid = spawn(argv, nullptr, quiet);
  return pid > 0 ? wait_for(pid) : -1;
}

Child::Child(const std::vector<std::string>& argv, const std::string& output_file, const std::string& error_file)
    : output_file_(output_file) {
  // Without a file of their own, the child's complaints go to the test's own error output, where a
  // failure shows them.
  pid_ = spawn(argv, output_file.c_str(), false, error_file.empty() ? nullptr : error_file.c_str());
}

// A process already reaped by wait has pid_ -1 and is left alone.
Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    wait_for(pid_);
  }
}

int Child::wait() {
  if (pid_ <= 0) return -1;
  int status = wait_for(pid_);
  // Cleared so the destructor neither signals nor waits on a reaped pid.
  pid_ = -1;
  return status;
}

std::string Child::output() const {
  std::ifstream in(output_file_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::unique_ptr<Link> Link::create(std::string* why) {
  // Creating namespaces needs root; without it, why explains the reason and nullptr lets the
  // caller skip.
  if (geteuid() != 0) {
    *why = "not root: network namespaces cannot be made";
    return nullptr;
  }
  if (access(kIp, X_OK) != 0 || access(kPython, X_OK) != 0) {
    *why = std::string("missing ") + kIp + " or " + kPython;
    return nullptr;
  }
  remove_orphans();
  // The counter keeps names distinct between Links in one process, and the pid separates processes
  // and lets remove_orphans find the owner.
  static std::atomic<int> counter{0};
  std::string tag = std::to_string(getpid()) + "x" + std::to_string(counter++);
  std::unique_ptr<Link> link(new Link());
  link->server_ns_ = "tarnwell-s" + tag;
  link->client_ns_ = "tarnwell-c" + tag;
  link->server_if_ = "tws" + tag;  // at most 15 characters
  link->client_if_ = "twc" + tag;
  char dir[] = "/tmp/tarnwell-XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    *why = "no temporary folder";
    return nullptr;
  }
  link->dir_ = dir;
  const std::string& s = link->server_ns_;
  const std::string& c = link->client_ns_;
  // Namespaces first, then the veth pair with one end in each, addresses on a /16, the interfaces
  // up, and loopback up in both.
  const std::vector<std::vector<std::string>> steps = {
      {kIp, "netns", "add", s},
      {kIp, "netns", "add", c},
      {kIp, "link", "add", link->server_if_, "netns", s, "type", "veth", "peer", "name",
       link->client_if_, "netns", c},
      {kIp, "-n", s, "addr", "add", std::string(kServerAddress) + "/16", "dev", link->server_if_},
      {kIp, "-n", c, "addr", "add", std::string(kClientAddress) + "/16", "dev", link->client_if_},
      {kIp, "-n", s, "link", "set", link->server_if_, "up"},
      {kIp, "-n", c, "link", "set", link->client_if_, "up"},
      {kIp, "-n", s, "link", "set", "lo", "up"},
      {kIp, "-n", c, "link", "set", "lo", "up"},
  };
  for (const auto& step : steps) {
    if (run(step, false) != 0) {
      *why = "could not run:";
      for (const auto& word : step) *why += " " + word;
      return nullptr;  // the destructor removes what was made
    }
  }
  return link;
}

Link::~Link() {
  // Returns the thread to its home namespace before the namespaces are deleted.
  leave();
  if (!server_ns_.empty()) run({kIp, "netns", "del", server_ns_});
  if (!client_ns_.empty()) run({kIp, "netns", "del", client_ns_});
  if (!dir_.empty()) run({"/bin/rm", "-rf", dir_});
}

bool Link::enter(const std::string& ns) {
  // The home namespace is opened once, at the first enter, so leave returns to where the thread
  // started even after several enters. thread-self is used because setns moves only the calling
  // thread.
  if (home_ns_ < 0) home_ns_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  int target = open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
  bool entered = home_ns_ >= 0 && target >= 0 && setns(target, CLONE_NEWNET) == 0;
  if (target >= 0) close(target);
  // False if either open or setns fails; the target descriptor is closed in every case.
  return entered;
}

void Link::leave() {
  if (home_ns_ < 0) return;
  setns(home_ns_, CLONE_NEWNET);
  close(home_ns_);
  home_ns_ = -1;
}

std::vector<std::string> Link::in_client(const std::vector<std::string>& argv) const {
  std::vector<std::string> full = {kIp, "netns", "exec", client_ns_};
  full.insert(full.end(), argv.begin(), argv.end());
  return full;
}

std::vector<std::string> Link::in_server(const std::vector<std::string>& argv) const {
  std::vector<std::string> full = {kIp, "netns", "exec", server_ns_};
  full.insert(full.end(), argv.begin(), argv.end());
  return full;
}

std::vector<std::string> client_command(const Link& link, const std::vector<std::string>& args) {
  // Runs the client script with python3 on the client's end of the veth pair, inside the client
  // namespace.
  std::vector<std::string> argv = {kPython, TARNWELL_CLIENT_SCRIPT, "--iface", link.client_if()};
  argv.insert(argv.end(), args.begin(), args.end());
  return link.in_client(argv);
}

}  // namespace tarnwell::testbed
