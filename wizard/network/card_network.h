// Test bed of the remote-transfer tests: the wizard's network namespace and the cards' one, joined
// by a veth pair; the cards are addresses on the far side, each with its own real FTP server.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tessary::wizard::testing {

// One card: its address, the FTP port its server listens on, how it behaves, its folder.
struct Card {
  std::string address;
  int port;
  std::string kind;  // "card", "login", "store", "drop"; "closed": the address answers, its FTP
                     // port is closed; "none": nobody holds the address
};

class CardNetwork {
 public:
  static constexpr const char* kWizardAddress = "10.79.0.1";

  // Null with the reason when namespaces cannot be made here (not root, no ip command).
  static std::unique_ptr<CardNetwork> Create(const std::vector<Card>& cards, std::string* why) {
    if (geteuid() != 0) {
      *why = "not root: network namespaces cannot be made";
      return nullptr;
    }
    if (access("/usr/sbin/ip", X_OK) != 0 || access("/usr/bin/python3", X_OK) != 0) {
      *why = "missing /usr/sbin/ip or /usr/bin/python3";
      return nullptr;
    }
    std::unique_ptr<CardNetwork> net(new CardNetwork());
    const std::string tag = std::to_string(getpid());
    net->wizard_ns_ = "tessary-w" + tag;
    net->cards_ns_ = "tessary-c" + tag;
    char dir[] = "/tmp/tessary-cards-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
      *why = "no temporary folder";
      return nullptr;
    }
    net->dir_ = dir;
    const std::string w = net->wizard_ns_, c = net->cards_ns_;
    const std::string wi = "tw" + tag, ci = "tc" + tag;
    std::vector<std::vector<std::string>> steps = {
        {"netns", "add", w},
        {"netns", "add", c},
        {"link", "add", wi, "netns", w, "type", "veth", "peer", "name", ci, "netns", c},
        {"-n", w, "addr", "add", std::string(kWizardAddress) + "/16", "dev", wi},
        {"-n", w, "link", "set", wi, "up"},
        {"-n", c, "link", "set", ci, "up"},
        {"-n", w, "link", "set", "lo", "up"},
        {"-n", c, "link", "set", "lo", "up"},
    };
    std::vector<std::string> server_args = {"/usr/sbin/ip", "netns", "exec", c, "/usr/bin/python3",
                                            TESSARY_SOURCE_DIR "/wizard/network/card_ftp_servers.py"};
    for (const Card& card : cards) {
      if (card.kind == "none") continue;
      steps.push_back({"-n", c, "addr", "add", card.address + "/16", "dev", ci});
      if (card.kind == "closed") continue;
      const std::string folder = net->Folder(card);
      std::system(("mkdir -p '" + folder + "'").c_str());
      server_args.push_back(card.address + ":" + std::to_string(card.port) + ":" + card.kind + ":" + folder);
    }
    for (auto step : steps) {
      step.insert(step.begin(), "/usr/sbin/ip");
      if (Run(step) != 0) {
        *why = "could not run: ip " + step[1] + " " + step[2] + " " + step[3];
        return nullptr;
      }
    }
    // Addresses take a moment to leave the tentative state on some kernels.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string out = net->dir_ + "/servers.out";
    net->servers_ = Spawn(server_args, out);
    for (int i = 0; i < 100; ++i) {
      std::ifstream in(out);
      std::string line;
      if (std::getline(in, line) && line == "ready") return net;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    *why = "the card FTP servers did not start";
    return nullptr;
  }

  ~CardNetwork() {
    Leave();
    if (servers_ > 0) {
      kill(servers_, SIGTERM);
      waitpid(servers_, nullptr, 0);
    }
    for (const std::string& ns : {wizard_ns_, cards_ns_})
      if (!ns.empty()) Run({"/usr/sbin/ip", "netns", "del", ns});
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }

  // Moves the calling thread into the wizard's namespace (until Leave or destruction).
  bool EnterWizard() {
    home_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int target = open(("/run/netns/" + wizard_ns_).c_str(), O_RDONLY | O_CLOEXEC);
    const bool entered = home_ >= 0 && target >= 0 && setns(target, CLONE_NEWNET) == 0;
    if (target >= 0) close(target);
    return entered;
  }
  void Leave() {
    if (home_ < 0) return;
    setns(home_, CLONE_NEWNET);
    close(home_);
    home_ = -1;
  }

  // `argv` run inside the wizard's namespace.
  std::vector<std::string> InWizard(const std::vector<std::string>& argv) const {
    std::vector<std::string> full = {"/usr/sbin/ip", "netns", "exec", wizard_ns_};
    full.insert(full.end(), argv.begin(), argv.end());
    return full;
  }

  // Runs `argv` to its end, its output into `output`; its exit status, -1 when it did not exit.
  static int Run(const std::vector<std::string>& argv, const std::string& output = "/dev/null") {
    const pid_t pid = Spawn(argv, output);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // What the card's server keeps.
  std::string Folder(const Card& card) const { return dir_ + "/" + card.address; }
  const std::string& dir() const { return dir_; }

 private:
  CardNetwork() = default;

  static pid_t Spawn(const std::vector<std::string>& argv, const std::string& output) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!output.empty())
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  std::string wizard_ns_, cards_ns_, dir_;
  pid_t servers_ = -1;
  int home_ = -1;
};

}  // namespace tessary::wizard::testing
