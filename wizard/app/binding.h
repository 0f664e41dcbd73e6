// Binding of the three libraries: each is loaded by file name from the program's own folder at the
// first call of one of its functions, and each function is found by its exported name at its first
// use. Quillet links Merrion by the same file name, so the process holds one Merrion and one
// structure memory that the wizard and Quillet share.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "merrion.h"
#include "quillet.h"
#include "tarnwell.h"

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

}  // namespace tessary::wizard

// A call through the binding, typed by the library header's own declaration:
//   MERRION(ZNIKInitialize)(0);
#define MERRION(fn) (::tessary::wizard::Resolve<decltype(&::fn)>(::tessary::wizard::Merrion(), #fn))
#define QUILLET(fn) (::tessary::wizard::Resolve<decltype(&::fn)>(::tessary::wizard::Quillet(), #fn))
#define TARNWELL(fn) (::tessary::wizard::Resolve<decltype(&::fn)>(::tessary::wizard::Tarnwell(), #fn))
