/*
 * Builds a form's controls from tables of ControlSpec rows. AddRows hands each row to AddRow,
 * which finds the row's container, refuses a name and index already present, and creates the
 * control through Make by the row's kind; ApplyDesign then sets the values that depend on that
 * kind. Rows with an element index join a control array that is remembered by name in arrays_, so
 * later rows of that name add to the same array. GetKind and ArrayOf look controls and arrays up
 * later and throw std::logic_error on any name or kind that does not fit.
 */
#include "forms/table_form.h"

#include <stdexcept>
#include <string_view>

namespace tessary::wizard {

using forms::Kind;

namespace {

// Names a control in error messages: "Port" for a single control, "Port(3)" for element 3 of an
// array.
std::string Describe(const std::string& name, int index) {
  return index == kSingle ? name : name + "(" + std::to_string(index) + ")";
}

// Splits "a\nb\nc" into its lines; an empty text gives none.
template <class F>
void ForEachLine(const char* text, F f) {
  // A null text counts as empty. Example: "a\nb" gives "a" then "b"; "a\n" gives only "a", because
  // the loop stops once nothing is left after the last line end.
  std::string_view rest(text ? text : "");
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    f(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

// Design values beyond geometry and caption, by kind. Text and combo boxes take their design text
// from the caption column.
void ApplyDesign(forms::Control& c, const ControlSpec& row) {
  unsigned f = row.flags;
  if (row.tool_tip && *row.tool_tip) c.SetToolTip(row.tool_tip);
  if (row.help_context) c.SetHelpContext(row.help_context);
  if (f & kBold) c.SetBold(true);
  switch (c.kind()) {
    case Kind::kTextBox: {
      auto& t = static_cast<forms::TextBox&>(c);
      t.SetMultiLine(f & kMultiLine);
      if (f & kPassword) t.SetPasswordChar('*');
      t.SetFixedPitch(f & kFixedPitch);
      t.SetLocked(f & kLocked);
      if (row.max_length) t.SetMaxLength(static_cast<size_t>(row.max_length));
      // The caption column holds a text box's design text.
      t.SetText(c.caption());
      c.SetCaption("");
      break;
    }
    case Kind::kCheckBox:
      // Grayed wins over checked: 2 when grayed, 1 when checked, otherwise 0.
      static_cast<forms::CheckBox&>(c).SetValue((f & kGrayed) ? 2 : (f & kChecked) ? 1 : 0);
      break;
    case Kind::kOptionButton:
      if (f & kChecked) static_cast<forms::OptionButton&>(c).SetValue(true);
      break;
    case Kind::kComboBox: {
      auto& combo = static_cast<forms::ComboBox&>(c);
      // A drop-list combo only offers its items; without kDropList the person can also type.
      combo.SetEditable(!(f & kDropList));
      ForEachLine(row.items, [&](std::string_view item) { combo.AddItem(std::string(item)); });
      // As for text boxes, the caption column holds the combo's design text.
      combo.SetText(c.caption());
      c.SetCaption("");
      break;
    }
    case Kind::kListBox: {
      auto& list = static_cast<forms::ListBox&>(c);
      list.SetMultiSelect(f & kMultiSelect);
      ForEachLine(row.items, [&](std::string_view item) { list.AddItem(std::string(item)); });
      break;
    }
    case Kind::kTabStrip: {
      auto& tabs = static_cast<forms::TabStrip&>(c);
      ForEachLine(row.items, [&](std::string_view line) {
        // Each item line is a caption, optionally followed by a tab and a second part. A line
        // without a tab gets an empty second part, so "Network\tnet" gives "Network" and "net",
        // and "Network" gives "Network" and "".
        size_t tab = line.find('\t');
        tabs.AddTab(std::string(line.substr(0, tab)),
                    tab == std::string_view::npos ? "" : std::string(line.substr(tab + 1)));
      });
      // Selects tab number 1, but only when the item text produced at least one tab.
      if (tabs.TabCount() > 0) tabs.SetSelected(1);
      break;
    }
    case Kind::kCommandButton: {
      auto& b = static_cast<forms::CommandButton&>(c);
      if (f & kDefault) b.SetDefault(true);
      if (f & kCancel) b.SetCancel(true);
      break;
    }
    case Kind::kTimer:
      static_cast<forms::Timer&>(c).SetInterval(row.interval);
      break;
    case Kind::kAnimation:
      static_cast<forms::Animation&>(c).SetAutoPlay(f & kAutoPlay);
      break;
    default:
      break;
  }
  // Hidden and disabled apply to every kind and are set after the kind-specific values.
  if (f & kHidden) c.SetVisible(false);
  if (f & kDisabled) c.SetEnabled(false);
}

}  // namespace

// Both a missing control and a control of another kind throw, and the message names the form or
// the two kinds.
forms::Control& TableForm::GetKind(const std::string& name, int index, Kind kind) const {
  forms::Control* c = Find(name, index);
  if (!c) throw std::logic_error(this->name() + " has no control " + Describe(name, index));
  if (c->kind() != kind)
    throw std::logic_error(Describe(name, index) + " is a " + forms::KindName(c->kind()) + ", not a " +
                           forms::KindName(kind));
  return *c;
}

// Only arrays created through Make are known here, and ResetTables forgets them all.
forms::ArrayBase& TableForm::ArrayOf(const std::string& name) const {
  auto it = arrays_.find(name);
  if (it == arrays_.end()) throw std::logic_error(this->name() + " has no control array " + name);
  return *it->second;
}

template <class T>
forms::Control* TableForm::Make(const ControlSpec& row, forms::Control* container) {
  // Index kSingle makes a plain control. Any other index makes an element of the array of that
  // name, and the array itself is created and registered on its first row.
  if (row.index == kSingle) return Add<T>(row.name, container, row.rect, row.caption);
  auto it = arrays_.find(row.name);
  forms::ControlArray<T>* array = nullptr;
  if (it == arrays_.end()) {
    array = AddArray<T>(row.name);
    arrays_.emplace(row.name, array);
  } else {
    // Later rows of a name must be the first row's kind; when they are not, the dynamic_cast gives
    // null and the build throws.
    array = dynamic_cast<forms::ControlArray<T>*>(it->second);
    if (!array) throw std::logic_error("control array " + std::string(row.name) + " mixes kinds");
  }
  return AddElement(array, row.index, container, row.rect, row.caption);
}

forms::Control* TableForm::AddRow(const ControlSpec& row, forms::Control* container) {
  // A row that names a container overrides the default passed in. That container must already
  // exist and be able to hold controls, so its row must come earlier in the tables.
  if (row.container && *row.container) {
    container = Find(row.container, row.container_index);
    if (!container || !container->IsContainer())
      throw std::logic_error(Describe(row.name, row.index) + ": no container " +
                             Describe(row.container, row.container_index));
  }
  // Refused before anything is created.
  if (Find(row.name, row.index)) throw std::logic_error("two controls " + Describe(row.name, row.index));
  forms::Control* c = nullptr;
  switch (row.kind) {
    case Kind::kFrame: c = Make<forms::Frame>(row, container); break;
    case Kind::kLabel: c = Make<forms::Label>(row, container); break;
    case Kind::kTextBox: c = Make<forms::TextBox>(row, container); break;
    case Kind::kCheckBox: c = Make<forms::CheckBox>(row, container); break;
    case Kind::kOptionButton: c = Make<forms::OptionButton>(row, container); break;
    case Kind::kComboBox: c = Make<forms::ComboBox>(row, container); break;
    case Kind::kListBox: c = Make<forms::ListBox>(row, container); break;
    case Kind::kCommandButton: c = Make<forms::CommandButton>(row, container); break;
    case Kind::kPictureBox: c = Make<forms::PictureBox>(row, container); break;
    case Kind::kImage: c = Make<forms::Image>(row, container); break;
    case Kind::kProgressBar: c = Make<forms::ProgressBar>(row, container); break;
    case Kind::kTabStrip: c = Make<forms::TabStrip>(row, container); break;
    case Kind::kTimer: c = Make<forms::Timer>(row, container); break;
    case Kind::kAnimation: c = Make<forms::Animation>(row, container); break;
    case Kind::kAudio: c = Make<forms::Audio>(row, container); break;
    case Kind::kCommonDialog: c = Make<forms::CommonDialog>(row, container); break;
  }
  // Design values are applied after creation, because they read and change the caption the control
  // was created with.
  ApplyDesign(*c, row);
  return c;
}

void TableForm::AddRows(std::span<const ControlSpec> rows, forms::Control* container) {
  // Rows are created in table order. The first row that throws stops the loop, and every row
  // before it stays created.
  for (const ControlSpec& row : rows) AddRow(row, container);
}

}  // namespace tessary::wizard
