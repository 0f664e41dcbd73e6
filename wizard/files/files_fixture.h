// For the file tests: the wizard on the real libraries, started in a start directory of its own
// that holds the shipped Support/defaults.ini.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "forms/login_form.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

class FilesTest : public WizardTest {
 protected:
  void SetUp() override {
    dir_ = ::testing::TempDir() + "/files-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("rm -rf '" + dir_ + "'").c_str());
    ::mkdir(dir_.c_str(), 0755);
    ::mkdir((dir_ + "/Support").c_str(), 0755);
    WriteBytes(dir_ + "/Support/defaults.ini", ReadBytes(std::string(TESSARY_BIN_DIR) + "/Support/defaults.ini"));
    // The real Merrion and Quillet; no test idles long enough for the BOOTP server's report.
    Open();
    ASSERT_TRUE(gorlan_->Start());
    forms::person::Click(gorlan_->login().Get<forms::CommandButton>("cmdCancel"));
    config().state.StartDirectory = dir_;
  }
  void TearDown() override {
    WizardTest::TearDown();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Text(const char* name, int index = kSingle) { return C<forms::TextBox>(name, index).text(); }
  std::string ErrorText() { return Text("txtError"); }

  std::string dir_;
};

}  // namespace tessary::wizard::testing
