// Build tool: writes the defaults file of a new configuration with the wizard's own .ini writer,
// from the field table's defaults.
//
//   make_defaults_ini <defaults.ini>
//
// Written beside the target and renamed, so a failed run never leaves half a file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "files/ini_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_defaults_ini <defaults.ini>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path target = argv[1];
  const fs::path beside = fs::path(target).concat(".new");
  std::error_code error;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  {
    std::ofstream out(beside, std::ios::binary | std::ios::trunc);
    out << tessary::wizard::IniText(tessary::wizard::DefaultsTable());
    if (!out.flush()) {
      std::fprintf(stderr, "make_defaults_ini: cannot write %s\n", beside.c_str());
      return 1;
    }
  }
  fs::rename(beside, target, error);
  if (error) {
    std::fprintf(stderr, "make_defaults_ini: %s\n", error.message().c_str());
    fs::remove(beside, error);
    return 1;
  }
  return 0;
}
