// Loads libquillet.so and libmerrion.so by file name at run time, the way the wizard does, and
// reads back through its own Merrion handle what Quillet parsed: one structure memory per process.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "merrion.h"
#include "quillet.h"
#include "support.hpp"

namespace {

// Resolves /proc/self/exe to the test binary and joins name onto its folder, so the libraries are
// loaded from beside the executable rather than found through the loader's search path.
std::string besideThisProgram(const char* name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

class Library {
 public:
  // RTLD_NOW resolves every symbol at load time, so an unresolved one makes dlopen fail;
  // RTLD_LOCAL keeps each library's symbols out of the global scope. A failed load leaves handle_
  // null, and the destructor then skips dlclose.
  explicit Library(const char* name) : handle_(dlopen(besideThisProgram(name).c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  bool loaded() const { return handle_ != nullptr; }
  template <class Fn>
  Fn* get(const char* symbol) const {
    // dlsym gives null for an absent symbol, which the test asserts against.
    return reinterpret_cast<Fn*>(dlsym(handle_, symbol));
  }

 private:
  void* handle_;
};

TEST(SharedInstance, CallerReadsWhatQuilletParsed) {
  Library quillet("libquillet.so");
  Library merrion("libmerrion.so");
  ASSERT_TRUE(quillet.loaded()) << dlerror();
  ASSERT_TRUE(merrion.loaded()) << dlerror();
  auto parseIniFile = quillet.get<decltype(ParseIniFile)>("ParseIniFile");
  auto initialStructures = quillet.get<decltype(InitialStructures)>("InitialStructures");
  auto getNetwork = merrion.get<decltype(ZNIKGetNetworkSetup)>("ZNIKGetNetworkSetup");
  auto getSystem = merrion.get<decltype(ZNIKGetSystemSetup)>("ZNIKGetSystemSetup");
  ASSERT_NE(parseIniFile, nullptr);
  ASSERT_NE(initialStructures, nullptr);
  ASSERT_NE(getNetwork, nullptr);
  ASSERT_NE(getSystem, nullptr);

  quillet_test::TempDir dir;
  std::string ini = dir.write("site.ini",
                              "[NetworkTCP/IP]\nSystemIP=192.168.7.20\nBootp=disabled\n"
                              "[SystemUserManager]\nDeviceUserName=operator\n");
  std::string log = dir.file("err.txt");
  // InitialStructures runs before the parse, and the error log is printed if the parse fails.
  initialStructures();
  ASSERT_EQ(parseIniFile(ini.c_str(), log.c_str()), 0) << quillet_test::readFile(log);

  // Marks 0 and 3 ask only for the two output fields set here. BootpEnabled starts at 0xEE, so
  // reading 0 proves the getter wrote it.
  char enable[] = "XOOXE";
  char ip[256] = {};
  NetworkSetup network{};
  network.Enable = enable;
  network.SystemIP = ip;
  network.BootpEnabled = 0xEE;
  ASSERT_EQ(getNetwork(&network), 0);
  EXPECT_STREQ(ip, "192.168.7.20");
  EXPECT_EQ(network.BootpEnabled, 0);

  // A single mark selects the user name of the SystemSetup record at instance 1.
  char userMark[] = "XE";
  char user[256] = {};
  SystemSetup device{};
  device.Instance = 1;
  device.Enable = userMark;
  device.UserName = user;
  ASSERT_EQ(getSystem(&device), 0);
  EXPECT_STREQ(user, "operator");
}

}  // namespace
