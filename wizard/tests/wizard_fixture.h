// A headless wizard for tests: the forms model with a scripted person, the program's forms, and
// the three libraries loaded from a chosen folder (the build's real ones by default).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "tessary/forms_headless.h"

namespace tessary::wizard::testing {

// Points the binding at a folder and forgets libraries loaded before.
inline void UseLibraries(const std::string& folder) {
  SetProgramFolder(folder);
  Merrion().Forget();
  Quillet().Forget();
  Tarnwell().Forget();
}

inline std::string FakeFolder(const std::string& name) { return std::string(TESSARY_BIN_DIR) + "/fakes/" + name; }

// A program standing in for the desktop's opener (TESSARY_OPENER): it appends its argument to
// `<path>.log` and exits with `status`. `tag` keeps the openers of different tests apart.
inline std::string FakeOpener(int status, const std::string& tag = "opener") {
  std::string path = ::testing::TempDir() + "/" + tag + "-" + std::to_string(status) + "-" + std::to_string(getpid());
  std::ofstream(path) << "#!/bin/sh\necho \"$1\" >> \"" << path << ".log\"\nexit " << status << "\n";
  chmod(path.c_str(), 0755);
  std::remove((path + ".log").c_str());
  return path;
}

// An opener that takes its time: it logs its argument as FakeOpener does, then waits until the
// test lets it go (Release) and exits with `status`. Set TESSARY_OPENER to path().
class HeldOpener {
 public:
  HeldOpener(int status, const std::string& tag) {
    path_ = ::testing::TempDir() + "/" + tag + "-held-" + std::to_string(status) + "-" + std::to_string(getpid());
    fifo_ = path_ + ".go";
    std::remove(fifo_.c_str());
    std::remove((path_ + ".log").c_str());
    ok_ = mkfifo(fifo_.c_str(), 0600) == 0;
    std::ofstream(path_) << "#!/bin/sh\necho \"$1\" >> \"" << path_ << ".log\"\nread go < \"" << fifo_
                         << "\"\nexit " << status << "\n";
    chmod(path_.c_str(), 0755);
  }
  // An opener still waiting is let go, so that none is left behind.
  ~HeldOpener() {
    const int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      if (write(fd, "go\n", 3) != 3) {
      }
      close(fd);
    }
    std::remove(fifo_.c_str());
  }
  HeldOpener(const HeldOpener&) = delete;
  HeldOpener& operator=(const HeldOpener&) = delete;
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }
  // Lets the opener waiting on the pipe go (blocks until one does).
  void Release() { std::ofstream(fifo_) << "go\n"; }
  std::string Log() const;

 private:
  std::string path_, fifo_;
  bool ok_ = false;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string HeldOpener::Log() const { return ReadAll(path_ + ".log"); }

class WizardTest : public ::testing::Test {
 protected:
  // Libraries from `folder` (the build's bin folder unless given), calls logged when fakes are used.
  void Open(const std::string& folder = TESSARY_BIN_DIR) {
    MakeStartDirectory();
    log_path_ = ::testing::TempDir() + "/fake-calls-" + std::to_string(getpid()) + ".log";
    std::remove(log_path_.c_str());
    setenv("TESSARY_FAKE_LOG", log_path_.c_str(), 1);
    UseLibraries(folder);
    app_ = std::make_unique<forms::App>("Tessary");
    ui_ = std::make_unique<forms::Headless>(*app_, [](const std::string& m) { ADD_FAILURE() << m; });
    gorlan_ = std::make_unique<Gorlan>(*app_);
  }
  void TearDown() override {
    if (gorlan_) {
      for (forms::Form* form : app_->LoadedForms()) form->Unload();
    }
    gorlan_.reset();
    ui_.reset();
    app_.reset();
    unsetenv("TESSARY_FAKE_LOG");
    UseLibraries("");
    if (!previous_directory_.empty()) {
      EXPECT_EQ(chdir(previous_directory_.c_str()), 0);
      std::system(("rm -rf '" + start_directory_ + "'").c_str());
    }
  }
  // The program starts in a directory of its own that holds the shipped defaults file, as
  // scripts/run arranges; files the wizard writes beside its start directory land there.
  void MakeStartDirectory() {
    char cwd[4096];
    if (previous_directory_.empty() && getcwd(cwd, sizeof cwd)) previous_directory_ = cwd;
    start_directory_ = ::testing::TempDir() + "/start-" + std::to_string(getpid());
    std::system(("rm -rf '" + start_directory_ + "'").c_str());
    mkdir(start_directory_.c_str(), 0755);
    mkdir((start_directory_ + "/Support").c_str(), 0755);
    std::ifstream defaults(std::string(TESSARY_BIN_DIR) + "/Support/defaults.ini", std::ios::binary);
    std::ofstream(start_directory_ + "/Support/defaults.ini", std::ios::binary) << defaults.rdbuf();
    ASSERT_EQ(chdir(start_directory_.c_str()), 0);
  }
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    std::ifstream in(log_path_);
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
  }
  ConfigForm& config() { return gorlan_->config(); }
  template <class T>
  T& C(const std::string& name, int index = kSingle) {
    return config().Get<T>(name, index);
  }
  std::vector<std::string> LoadedFormNames() const {
    std::vector<std::string> names;
    for (forms::Form* f : app_->LoadedForms()) names.push_back(f->name());
    return names;
  }

  std::unique_ptr<forms::App> app_;
  std::unique_ptr<forms::Headless> ui_;
  std::unique_ptr<Gorlan> gorlan_;
  std::string log_path_;
  std::string previous_directory_, start_directory_;
};

}  // namespace tessary::wizard::testing
