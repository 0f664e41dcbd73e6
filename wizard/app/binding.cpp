/*
 * Finds the program's folder and loads shared libraries from it on demand, caching each resolved
 * symbol. A Library opens its file the first time any symbol is asked for and throws BindingError
 * when the file or the symbol cannot be found. A folder set through SetProgramFolder replaces the
 * running executable's folder for every later load. Nothing here closes a library, and Forget only
 * drops the handle and the cache. The blocking app is a plain global pointer that SetBlockingApp
 * sets and BlockingApp returns.
 */
#include "app/binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace tessary::wizard {

namespace {

// A function-local static, so it exists before any caller uses it; an empty text means no
// override.
std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

std::string RunningProgramFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // If the executable's path cannot be read, the current folder is used.
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  // An executable at the root, such as "/prog", gives "/" rather than an empty folder.
  return slash == std::string::npos ? "." : exe.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

std::string ProgramFolder() {
  return FolderOverride().empty() ? RunningProgramFolder() : FolderOverride();
}

void SetProgramFolder(std::string folder) { FolderOverride() = std::move(folder); }

Library::~Library() {
  // Libraries stay loaded until the process ends: a worker thread of Tarnwell may still run.
}

void Library::Forget() {
  handle_ = nullptr;
  symbols_.clear();
}

void* Library::Symbol(const char* name) {
  if (auto it = symbols_.find(name); it != symbols_.end()) return it->second;
  if (!handle_) {
    std::string path = ProgramFolder() + "/" + file_name_;
    // RTLD_GLOBAL lets Quillet's own dependency resolve to this same Merrion.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle_) {
      const char* why = dlerror();
      throw BindingError("Unable to load " + file_name_ + " from " + ProgramFolder() + ".\n" +
                         (why ? why : ""));
    }
  }
  // Clears any earlier error, so the dlerror state reflects only this lookup.
  dlerror();
  void* symbol = dlsym(handle_, name);
  if (!symbol) {
    throw BindingError("The function " + std::string(name) + " was not found in " + file_name_ + ".");
  }
  // Only symbols that were found are cached; a missing one throws again on each call.
  symbols_.emplace(name, symbol);
  return symbol;
}

namespace {

forms::App* g_blocking_app = nullptr;

}  // namespace

void SetBlockingApp(forms::App* app) { g_blocking_app = app; }
forms::App* BlockingApp() { return g_blocking_app; }

Library& Merrion() {
  // Each accessor builds its Library on first use and returns the same one afterwards.
  static Library library("libmerrion.so");
  return library;
}

Library& Quillet() {
  static Library library("libquillet.so");
  return library;
}

Library& Tarnwell() {
  static Library library("libtarnwell.so");
  return library;
}

}  // namespace tessary::wizard
