// The shared library as a program loads it: the session exports by name, nothing internal.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "simcard_process.h"

namespace {

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen((merrion::testing::BinaryFolder() + "/libmerrion.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (handle_ != nullptr) dlclose(handle_);
  }
  void* handle_ = nullptr;
};

}  // namespace

TEST_F(Library, ExportsTheSessionByName) {
  for (const char* name : {"ZNIKInitialize", "ZNIKInitializeComport", "ZNIKLoginPacketMode", "ZNIKEndPacketMode",
                           "ZNIKResetAdapter", "ZNIKClose", "ZNIKGetDllVersion"}) {
    EXPECT_NE(dlsym(handle_, name), nullptr) << name;
  }
  auto version = reinterpret_cast<int (*)(char*)>(dlsym(handle_, "ZNIKGetDllVersion"));
  ASSERT_NE(version, nullptr);
  char buffer[10] = "xxxxxxxxx";
  EXPECT_EQ(version(buffer), 0);
  EXPECT_STREQ(buffer, "v1.5.1");
  auto open = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(handle_, "ZNIKInitializeComport"));
  EXPECT_EQ(open("/dev/no-such-port", "9600"), 1);
}

TEST_F(Library, KeepsTheLinkAndTheSerialLayerInside) {
  for (const char* name : {"_ZN7merrion4link9ReadFrameEPhPt", "_ZN7merrion4link11Crc16UpdateEtPKhi",
                           "_ZN7tessary6serial4Port4OpenEPKc", "_ZN7tessary6serial10DevicePathB5cxx11EPKc"}) {
    EXPECT_EQ(dlsym(handle_, name), nullptr) << name;
  }
}
