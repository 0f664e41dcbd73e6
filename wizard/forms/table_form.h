// A form whose controls come from tables of ControlSpec rows.
#pragma once

#include <map>
#include <span>
#include <string>

#include "pages/control_spec.h"

namespace tessary::wizard {

class TableForm : public forms::Form {
 public:
  using forms::Form::Form;

  // The control with this name and element number; throws std::logic_error when there is none or
  // it is of another kind, since every name the wizard uses comes from its own tables.
  template <class T>
  T& Get(const std::string& name, int index = kSingle) const {
    return static_cast<T&>(GetKind(name, index, T::kKind));
  }
  forms::Control& GetKind(const std::string& name, int index, forms::Kind kind) const;
  // The array of that name (arrays are typed by their first row's kind).
  template <class T>
  forms::ControlArray<T>& Array(const std::string& name) const {
    return static_cast<forms::ControlArray<T>&>(ArrayOf(name));
  }
  forms::ArrayBase& ArrayOf(const std::string& name) const;

 protected:
  // Creates the rows in order. `container` is the default container of rows that name none.
  void AddRows(std::span<const ControlSpec> rows, forms::Control* container = nullptr);
  forms::Control* AddRow(const ControlSpec& row, forms::Control* container = nullptr);
  // Forgets the arrays of an earlier load; call at the start of Build.
  void ResetTables() { arrays_.clear(); }

 private:
  template <class T>
  forms::Control* Make(const ControlSpec& row, forms::Control* container);
  std::map<std::string, forms::ArrayBase*, std::less<>> arrays_;
};

}  // namespace tessary::wizard
