// Running the disabled half of a test program as an unprivileged user: the program is copied with
// the three libraries into a folder of its own (it loads them from there in secure-execution mode)
// and given file capabilities, then started through setpriv as user 65534, inside a network
// namespace where ordinary users may not ping.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tessary::wizard::testing {

// The folder of the running program (the copy's own folder in the unprivileged half).
inline std::string OwnFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string exe(path, n > 0 ? static_cast<size_t>(n) : 0);
  return exe.substr(0, exe.rfind('/'));
}

class UserCopy {
 public:
  // Copies the running test program and the build's three libraries into a fresh folder, and gives
  // the copy `capabilities` (as setcap takes them). ok() tells whether every step worked.
  explicit UserCopy(const std::string& capabilities) {
    namespace fs = std::filesystem;
    char folder[] = "/tmp/gorlan-user-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    folder_ = folder;
    chmod(folder, 0755);
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    program_ = folder_ + "/" + self.filename().string();
    bool copied = !error && fs::copy_file(self, program_, error);
    for (const char* library : {"libmerrion.so", "libquillet.so", "libtarnwell.so"})
      copied = copied && fs::copy_file(std::string(TESSARY_BIN_DIR) + "/" + library, folder_ + "/" + library, error);
    ok_ = copied && std::system(("/usr/sbin/setcap " + capabilities + " '" + program_ + "'").c_str()) == 0;
  }
  ~UserCopy() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  UserCopy(const UserCopy&) = delete;
  UserCopy& operator=(const UserCopy&) = delete;

  bool ok() const { return ok_; }
  const std::string& folder() const { return folder_; }

  // The command that runs the copy's disabled tests matching `filter` as user 65534 with `setting`
  // ("NAME=value") in its environment; the caller runs it inside its namespace.
  std::vector<std::string> Command(const std::string& filter, const std::string& setting) const {
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--", "/usr/bin/env", setting,
            program_, "--gtest_also_run_disabled_tests", "--gtest_filter=" + filter};
  }

  // The command that forbids ordinary users to ping in the namespace it runs in (the kernel's
  // default for a new namespace, set so that the test does not rely on it).
  static std::vector<std::string> NoUserPing() {
    return {"/usr/sbin/sysctl", "-q", "-w", "net.ipv4.ping_group_range=1 0"};
  }

  // The capabilities scripts/run gives gorlan: the list after "setcap".
  static std::string RunScriptCapabilities() {
    std::ifstream script(TESSARY_SOURCE_DIR "/scripts/run");
    std::stringstream text;
    text << script.rdbuf();
    std::istringstream words(text.str());
    for (std::string word, last; words >> word; last = word)
      if (last == "setcap" && word.rfind("cap_", 0) == 0) return word;
    return "";
  }

 private:
  std::string folder_, program_;
  bool ok_ = false;
};

}  // namespace tessary::wizard::testing
