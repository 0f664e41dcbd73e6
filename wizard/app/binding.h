// Binding of the three libraries: each is loaded by file name from the program's own folder at the
// first call of one of its functions, and each function is found by its exported name at its first
// use. Quillet links Merrion by the same file name, so the process holds one Merrion and one
// structure memory that the wizard and Quillet share.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "merrion.h"
#include "quillet.h"
#include "tarnwell.h"
#include "tessary/forms.h"

namespace tessary::wizard {

// A library or function that cannot be found. what() is the text shown to the user.
class BindingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Library {
 public:
  explicit Library(std::string file_name) : file_name_(std::move(file_name)) {}
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const std::string& file_name() const { return file_name_; }
  // The exported function's address; loads the library first. Throws BindingError.
  void* Symbol(const char* name);
  // True once the library is loaded.
  bool loaded() const { return handle_ != nullptr; }
  // Forgets the handle and the functions found, so that the next call loads the library again from
  // the program folder (tests that switch folders). The old library stays mapped.
  void Forget();

 private:
  std::string file_name_;
  void* handle_ = nullptr;
  std::map<std::string, void*, std::less<>> symbols_;
};

// The program's own folder: the libraries, the help document and the media files sit there. Tests
// point it at another folder.
std::string ProgramFolder();
void SetProgramFolder(std::string folder);  // "" goes back to the folder of the running program

Library& Merrion();
Library& Quillet();
Library& Tarnwell();

template <class F>
F Resolve(Library& library, const char* name) {
  return reinterpret_cast<F>(library.Symbol(name));
}

// Calls that can wait for a card, a server or a file run through the forms App's Blocking, so that
// the windows stay drawn and answering while nothing of the wizard runs. The program names its
// App (Gorlan does); with none they run here at once.
void SetBlockingApp(forms::App* app);
forms::App* BlockingApp();

// Runs `call` as a call that can wait and returns its result; an exception of the call reaches the
// caller. `call` must not touch forms or the wizard's state, nor wait for events.
template <class F>
auto Waiting(F&& call) -> decltype(call()) {
  forms::App* app = BlockingApp();
  if (app == nullptr) return call();
  return app->Blocking(std::forward<F>(call));
}

// The library exports that can wait: every exchange with a card over the serial line (and the
// closing of the line), the writing of a .cfg file, the parse of an .ini file and a BOOTP answer
// (an ARP entry, then the send). The others only copy records in memory, and many of them run for
// one page, so they stay plain calls.
inline constexpr std::string_view kCallsThatWait[] = {
    "ZNIKInitialize", "ZNIKInitializeComport", "ZNIKLoginPacketMode", "ZNIKEndPacketMode",
    "ZNIKResetAdapter", "ZNIKClose",
    "ZNIKManufactureSend", "ZNIKManufactureGet", "ZNIKManufactureTestSend", "ZNIKManufactureTestGet",
    "ZNIKNetworkSend", "ZNIKNetworkGet", "ZNIKSnmpSend", "ZNIKSnmpGet", "ZNIKDashwellSend",
    "ZNIKDashwellGet", "ZNIKSystemSend", "ZNIKSystemGet", "ZNIKCorvaneSend", "ZNIKCorvaneGet",
    "ZNIKSaveBinFile",
    "ParseIniFile",
    "SendBootpReply",
};

constexpr bool CallCanWait(std::string_view name) {
  for (std::string_view waits : kCallsThatWait)
    if (waits == name) return true;
  return false;
}

// An export found by name, called as the function itself; one that can wait runs through Waiting.
template <class Fn, bool kWaits>
class Bound;
template <class R, class... A, bool kWaits>
class Bound<R (*)(A...), kWaits> {
 public:
  explicit Bound(R (*function)(A...)) : function_(function) {}
  R operator()(A... args) const {
    if constexpr (kWaits) {
      return Waiting([this, &args...] { return function_(args...); });
    } else {
      return function_(args...);
    }
  }

 private:
  R (*function_)(A...);
};

template <class F, bool kWaits>
Bound<F, kWaits> Bind(Library& library, const char* name) {
  return Bound<F, kWaits>(Resolve<F>(library, name));
}

}  // namespace tessary::wizard

// A call through the binding, typed by the library header's own declaration:
//   MERRION(ZNIKInitialize)(0);
#define TESSARY_BIND(library, fn) \
  (::tessary::wizard::Bind<decltype(&::fn), ::tessary::wizard::CallCanWait(#fn)>(library, #fn))
#define MERRION(fn) TESSARY_BIND(::tessary::wizard::Merrion(), fn)
#define QUILLET(fn) TESSARY_BIND(::tessary::wizard::Quillet(), fn)
#define TARNWELL(fn) TESSARY_BIND(::tessary::wizard::Tarnwell(), fn)
