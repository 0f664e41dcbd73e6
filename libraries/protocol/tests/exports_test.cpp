// The shared library as a program loading it by name sees it: every export by its name, nothing
// else in its dynamic symbol table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "simcard_process.h"

namespace {

// The exact set of names the library must export, grouped by purpose. NothingElseIsExported
// compares the library's defined dynamic symbols with this set, so a new export needs its name
// here and a raised count in EveryExportResolvesByName.
const std::set<std::string> kExports = {
    // Records.
    "ZNIKSetManufactureSetup", "ZNIKGetManufactureSetup", "ZNIKSetManufactureTestCommand",
    "ZNIKGetManufactureTestCommand", "ZNIKSetNetworkSetup", "ZNIKGetNetworkEnable", "ZNIKGetNetworkSetup",
    "ZNIKSetSystemSetup", "ZNIKGetSystemEnable", "ZNIKGetSystemSetup", "ZNIKSetCorvaneSetup",
    "ZNIKGetCorvaneEnable", "ZNIKGetCorvaneSetup", "ZNIKSetSnmpAccess", "ZNIKGetSnmpAccessEnable",
    "ZNIKGetSnmpAccess", "ZNIKSetSnmpTrap", "ZNIKGetSnmpTrapEnable", "ZNIKGetSnmpTrap", "ZNIKSetSnmpMisc",
    "ZNIKGetSnmpMiscEnable", "ZNIKGetSnmpMisc", "ZNIKSetDashwellContact", "ZNIKGetDashwellContactEnable",
    "ZNIKGetDashwellContact", "ZNIKSetDashwellProbe", "ZNIKGetDashwellProbeEnable", "ZNIKGetDashwellProbe",
    // Session and version.
    "ZNIKInitialize", "ZNIKInitializeComport", "ZNIKLoginPacketMode", "ZNIKEndPacketMode",
    "ZNIKResetAdapter", "ZNIKClose", "ZNIKGetDllVersion",
    // Kinds.
    "ZNIKManufactureSend", "ZNIKManufactureGet", "ZNIKManufactureTestSend", "ZNIKManufactureTestGet",
    "ZNIKNetworkSend", "ZNIKNetworkGet", "ZNIKSnmpSend", "ZNIKSnmpGet", "ZNIKDashwellSend",
    "ZNIKDashwellGet", "ZNIKSystemSend", "ZNIKSystemGet", "ZNIKCorvaneSend", "ZNIKCorvaneGet",
    // Binary configuration file.
    "ZNIKSaveBinFile",
};

const std::string kLibrary = merrion::testing::BinaryFolder() + "/libmerrion.so";

TEST(Exports, EveryExportResolvesByName) {
  // std::set drops duplicates, so a name typed twice would shrink the size below 50 and fail here
  // instead of passing unnoticed.
  ASSERT_EQ(kExports.size(), 50u);
  // RTLD_NOW resolves every symbol at load time, so a missing dependency fails the dlopen itself;
  // RTLD_LOCAL keeps these symbols out of the global namespace.
  void* library = dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const std::string& name : kExports) {
    EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
  }
  // One structure memory behind the handle: a record set through it reads back through it.
  using Set = int (*)(const void*);
  using Get = int (*)(void*);
  auto init = reinterpret_cast<int (*)(int)>(dlsym(library, "ZNIKInitialize"));
  auto set = reinterpret_cast<Set>(dlsym(library, "ZNIKSetSnmpMisc"));
  auto get = reinterpret_cast<Get>(dlsym(library, "ZNIKGetSnmpMisc"));
  // The exported SnmpMisc calls read this through a void pointer, so the order and types must
  // match what they expect: an instance byte, then the enable marks and three text pointers.
  struct Misc {
    unsigned char Instance;
    char* Enable;
    char* Contact;
    char* Name;
    char* Location;
  };
  // One letter for each of Contact, Name and Location, then E; X stands against Name, the only
  // field given a value.
  char marks[] = "OXOE";
  char name[256] = "ups-room-2";
  char out[256] = {};
  Misc in{7, marks, nullptr, name, nullptr};
  // The same instance and marks, but Name points at the empty out buffer, so any text found there
  // after get came from the library.
  Misc back{7, marks, nullptr, out, nullptr};
  ASSERT_EQ(init(0), 0);
  ASSERT_EQ(set(&in), 0);
  ASSERT_EQ(get(&back), 0);
  EXPECT_STREQ(out, "ups-room-2");
  dlclose(library);
}

TEST(Exports, NothingElseIsExported) {
  // With --defined-only, imports such as libc calls are left out. Each remaining line reads as
  // address, type and name, so only the names the library itself defines are collected.
  const std::string command = "nm -D --defined-only '" + kLibrary + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> found;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char address[64], type[8], symbol[400];
    // Lines that do not split into three fields are skipped; the widths 63, 7 and 399 keep each
    // field inside its buffer.
    if (std::sscanf(line, "%63s %7s %399s", address, type, symbol) == 3) found.insert(symbol);
  }
  // pclose returns nm's exit status, so a missing tool or an unreadable library fails here rather
  // than showing up as an empty set.
  ASSERT_EQ(pclose(pipe), 0) << command;
  EXPECT_EQ(found, kExports);
}

}  // namespace
