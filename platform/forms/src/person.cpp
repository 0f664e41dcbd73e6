// A person's actions, shared by the headless driver and the Qt view.
#include <algorithm>
#include <cctype>

#include "tessary/forms.h"

namespace tessary::forms::person {

namespace {

// A control counts as reachable by a person only if its form accepts input and the control is
// enabled and visible through all its containers.
bool Reachable(const Control& c) {
  return c.form().AcceptsInput() && c.EffectiveEnabled() && c.EffectiveVisible();
}

// Focuses a control as a click does; false when the focus events took the control out of reach.
bool FocusFirst(Control& c) {
  // Controls that cannot take the focus are acted on without moving it. The re-check is needed
  // because LostFocus or GotFocus handlers may disable, hide or unload.
  if (c.CanFocus()) c.form().MoveFocus(&c);
  return c.form().loaded() && Reachable(c);
}

// Both kinds take typed text; every caller checks this before using CurrentText, Editable's cast
// or PutText.
bool IsTextBox(const Control& c) { return c.kind() == Kind::kTextBox || c.kind() == Kind::kComboBox; }

std::string CurrentText(const Control& c) {
  return c.kind() == Kind::kTextBox ? static_cast<const TextBox&>(c).text()
                                    : static_cast<const ComboBox&>(c).text();
}

bool Editable(const Control& c) {
  // A text box is editable unless locked; a combo box only when marked editable; every other kind
  // is not editable.
  if (c.kind() == Kind::kTextBox) return !static_cast<const TextBox&>(c).locked();
  return c.kind() == Kind::kComboBox && static_cast<const ComboBox&>(c).editable();
}

void PutText(Control& c, std::string text) {
  // A combo box goes through EditText rather than SetText, which the tests show re-matching its
  // list index against the items.
  if (c.kind() == Kind::kTextBox) static_cast<TextBox&>(c).SetText(std::move(text));
  else static_cast<ComboBox&>(c).EditText(std::move(text));
}

// One character into a box: Backspace removes the last one (a line end as a whole), Enter starts a
// new line in a multi-line box ("\r\n"), others are appended within MaxLength.
void EditBox(Control& c, int ascii) {
  std::string text = CurrentText(c);
  // Null for a combo box, so a combo never gets a line break and has no MaxLength check here.
  const auto* box = c.kind() == Kind::kTextBox ? &static_cast<const TextBox&>(c) : nullptr;
  if (ascii == kKeyBack) {
    if (text.empty()) return;
    text.pop_back();
    // Example: "a\r\n" loses "\n" and then the "\r" before it, leaving "a".
    if (!text.empty() && text.back() == '\r') text.pop_back();
  } else if (ascii == kKeyReturn) {
    if (!box || !box->multi_line()) return;
    // A line end needs two places: with MaxLength 3, "ab" plus "\r\n" would be 4, so Enter is
    // ignored. MaxLength 0 means no limit.
    if (box->max_length() && text.size() + 2 > box->max_length()) return;
    text += "\r\n";
  } else {
    if (box && box->max_length() && text.size() >= box->max_length()) return;
    text.push_back(static_cast<char>(ascii));
  }
  PutText(c, std::move(text));
}

// The access key of a caption: the character after a single "&", upper case; 0 when none.
int AccessKey(const std::string& caption) {
  // "&OK" gives 'O' and "Save &&As" gives 0 because "&&" is skipped as a literal ampersand. A
  // trailing "&" has no following character and is ignored.
  for (size_t i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == '&') {
      if (caption[i + 1] == '&') {
        ++i;
        continue;
      }
      return std::toupper(static_cast<unsigned char>(caption[i + 1]));
    }
  return 0;
}

bool AccessKeyPressed(Form& form, int key) {
  // The first visible, enabled control in controls() order whose key matches wins; later ones with
  // the same key are never reached.
  std::vector<Control*> all = form.controls();
  for (size_t i = 0; i < all.size(); ++i) {
    Control* c = all[i];
    if (AccessKey(c->caption()) != key || !c->EffectiveVisible() || !c->EffectiveEnabled()) continue;
    if (c->kind() == Kind::kLabel) {
      // A label hands its key to the next control in tab order.
      for (Control* next : form.TabOrder())
        if (next->tab_index() > c->tab_index()) return next->SetFocus();
      return false;
    }
    // A frame never acts on its own key; the search goes on to the next control.
    if (c->kind() == Kind::kFrame) continue;
    return Click(*c);
  }
  return false;
}

int CharFor(int key, int shift) {
  // Letters come out lower case unless Shift is held: 'A' alone gives 'a'. Keys not listed give 0,
  // meaning no character.
  if (key >= 'A' && key <= 'Z') return (shift & kShiftMask) ? key : key - 'A' + 'a';
  if (key >= '0' && key <= '9') return key;
  if (key == kKeySpace || key == kKeyReturn || key == kKeyEscape || key == kKeyBack) return key;
  return 0;
}

}  // namespace

// Returns false only when the control was out of reach to begin with. If the focus events took it
// out of reach, the click still counts as made but has no effect.
bool Click(Control& control) {
  if (!Reachable(control)) return false;
  App::Scope scope(control.form().app());
  if (!FocusFirst(control)) return true;
  switch (control.kind()) {
    case Kind::kCheckBox: {
      auto& box = static_cast<CheckBox&>(control);
      // Only a checked box becomes unchecked; unchecked and grayed both become checked.
      box.SetValue(box.value() == CheckBox::kChecked ? CheckBox::kUnchecked : CheckBox::kChecked);
      break;
    }
    case Kind::kOptionButton:
      // Setting an option that is already on raises nothing, as the option test checks.
      static_cast<OptionButton&>(control).SetValue(true);
      break;
    case Kind::kComboBox:
    case Kind::kListBox:
    case Kind::kTabStrip:
    case Kind::kTimer:
    case Kind::kAudio:
    case Kind::kCommonDialog:
      break;  // their items are chosen with Choose, Select and SelectTab
    default:
      // Every other kind, buttons included, gets a Click event directly.
      control.Raise(Event::kClick);
  }
  return true;
}

bool Type(Control& box, const std::string& text, bool replace) {
  if (!IsTextBox(box) || !Editable(box) || !Reachable(box)) return false;
  App::Scope scope(box.form().app());
  // HasFocus is required because a LostFocus handler on the old control may have kept the focus.
  if (!FocusFirst(box) || !box.HasFocus()) return false;
  if (replace) PutText(box, "");
  for (char ch : text) {
    int ascii = static_cast<unsigned char>(ch);
    // The KeyPress handler may change the character or set it to 0 to drop it. The edit uses
    // whatever value it leaves.
    box.RaiseKeyPress(ascii);
    // A handler that unloaded the form stops further edits, but the remaining characters are still
    // offered to KeyPress.
    if (ascii == 0 || !box.form().loaded()) continue;
    EditBox(box, ascii);
  }
  return true;
}

// Removes up to removed characters at at, sends each inserted character through KeyPress, and
// writes the result with a single PutText, so the box sees at most one change.
bool Edit(Control& box, size_t at, size_t removed, const std::string& inserted) {
  if (!IsTextBox(box) || !Editable(box) || !Reachable(box)) return false;
  App::Scope scope(box.form().app());
  if (!FocusFirst(box) || !box.HasFocus()) return false;
  const auto* text_box = box.kind() == Kind::kTextBox ? &static_cast<const TextBox&>(box) : nullptr;
  bool multi = text_box && text_box->multi_line();
  std::string text = CurrentText(box);
  // Out-of-range positions clamp to the end: at 9 in "10.1" becomes 4, and removed is cut to what
  // follows.
  at = std::min(at, text.size());
  text.erase(at, std::min(removed, text.size() - at));
  // Line ends as the box has them: bare when code gave it bare ones, else as typed.
  bool bare = text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos;
  std::string accepted;
  for (size_t i = 0; i < inserted.size(); ++i) {
    int ascii = static_cast<unsigned char>(inserted[i]);
    // "\r\n" in the inserted text is one line end: the "\r" is skipped and the "\n" becomes
    // Return.
    if (ascii == '\r' && i + 1 < inserted.size() && inserted[i + 1] == '\n') continue;  // one line end
    if (ascii == '\n' || ascii == '\r') ascii = kKeyReturn;
    // Other control characters are dropped before KeyPress sees them; Tab passes through.
    if (ascii < kKeySpace && ascii != kKeyReturn && ascii != '\t') continue;
    box.RaiseKeyPress(ascii);
    // If a handler unloads the form, takes the box out of reach or moves the focus, the edit stops
    // and nothing is written, yet the call still reports true.
    if (!box.form().loaded() || !Reachable(box) || !box.HasFocus()) return true;
    if (ascii == kKeyReturn) {
      // In a single-line box Return is swallowed after its KeyPress.
      if (multi) accepted += bare ? "\n" : "\r\n";
    } else if ((ascii >= kKeySpace && ascii <= 0xff && ascii != 0x7f) || ascii == '\t') {
      accepted.push_back(static_cast<char>(ascii));
    }
  }
  if (text_box && text_box->max_length()) {
    // Example: "ups" with MaxLength 6 leaves room 3, so "-room-one" is cut to "-ro" and the result
    // is "ups-ro".
    size_t room = text_box->max_length() > text.size() ? text_box->max_length() - text.size() : 0;
    if (accepted.size() > room) {
      accepted.resize(room);
      // Example: "ab" with MaxLength 3 and accepted "\r\nc" leaves room 1, which is "\r"; it is
      // removed and nothing is inserted.
      if (!accepted.empty() && accepted.back() == '\r') accepted.pop_back();  // never half a line end
    }
  }
  text.insert(at, accepted);
  PutText(box, std::move(text));  // Change only when it differs
  return true;
}

bool Tab(Form& form, bool backwards) {
  if (!form.AcceptsInput()) return false;
  std::vector<Control*> order = form.TabOrder();
  if (order.empty()) return false;
  App::Scope scope(form.app());
  Control* focus = form.focused();
  size_t n = order.size(), at = n;
  for (size_t i = 0; i < n; ++i)
    if (order[i] == focus) at = i;
  size_t next;
  // When the focus is not in the tab order, forward starts at the first control and backwards at
  // the last. Otherwise it wraps: with 3 controls and the focus at 0, backwards gives (0 + 2) % 3
  // = 2.
  if (at == n) next = backwards ? n - 1 : 0;
  else next = backwards ? (at + n - 1) % n : (at + 1) % n;
  form.MoveFocus(order[next]);
  return true;
}

bool Focus(Control& control) {
  // Unlike Click, Focus refuses a control that cannot take the focus and raises no Click.
  if (!Reachable(control) || !control.CanFocus()) return false;
  App::Scope scope(control.form().app());
  control.form().MoveFocus(&control);
  return true;
}

bool PressKey(Form& form, int key, int shift, int ascii) {
  if (!form.AcceptsInput()) return false;
  App::Scope scope(form.app());
  // The form sees the key first; a handler that sets the key to 0 consumes it, as the F1 test
  // shows.
  form.RaiseKeyDown(key, shift);
  if (key == 0 || !form.AcceptsInput()) return true;
  // Tab with Shift alone moves backwards. Any Ctrl or Alt with Tab falls through to the checks
  // below.
  if (key == kKeyTab && (shift & ~kShiftMask) == 0) return Tab(form, shift & kShiftMask);
  // Alt without Ctrl is an access key. Other Ctrl or Alt chords give no character at all.
  if ((shift & kAltMask) && !(shift & kCtrlMask)) return AccessKeyPressed(form, key);
  if (shift & (kCtrlMask | kAltMask)) return true;
  // A negative ascii asks for the character derived from the key and Shift state.
  if (ascii < 0) ascii = CharFor(key, shift);
  if (ascii <= 0 || ascii > 255 || ascii == 127) return true;
  if (ascii < kKeySpace && ascii != kKeyBack && ascii != kKeyReturn && ascii != kKeyEscape) return true;
  Control* focus = form.focused();
  if (focus) {
    focus->RaiseKeyPress(ascii);
    // The KeyPress handler may drop the key or disable the form. The focus is read again because
    // the handler may have moved it.
    if (ascii == 0 || !form.AcceptsInput()) return true;
    focus = form.focused();
  }
  if (ascii == kKeyReturn) {
    // Enter on a focused button clicks that button rather than the default one.
    if (focus && focus->kind() == Kind::kCommandButton) return Click(*focus);
    bool multi = focus && focus->kind() == Kind::kTextBox && static_cast<TextBox*>(focus)->multi_line();
    if (!multi) {
      CommandButton* button = form.default_button();
      // The default button is clicked without taking the focus, so the focus stays where it was.
      if (button && Reachable(*button)) button->Raise(Event::kClick);
      return true;
    }
  }
  if (ascii == kKeyEscape) {
    CommandButton* button = form.cancel_button();
    if (button && Reachable(*button)) button->Raise(Event::kClick);
    return true;
  }
  if (!focus) return true;
  if (IsTextBox(*focus)) {
    // A locked text box or a fixed combo box takes its KeyPress but no edit.
    if (Editable(*focus)) EditBox(*focus, ascii);
  } else if (ascii == kKeySpace && (focus->kind() == Kind::kCheckBox ||
                                    focus->kind() == Kind::kOptionButton ||
                                    focus->kind() == Kind::kCommandButton)) {
    // Space clicks a focused check box, option or button. Any other character on a non-text
    // control does nothing further.
    return Click(*focus);
  }
  return true;
}

bool Choose(ComboBox& combo, int item) {
  // Items are 0-based. An invalid index returns false before any focus moves.
  if (!Reachable(combo) || item < 0 || item >= combo.ListCount()) return false;
  App::Scope scope(combo.form().app());
  if (!FocusFirst(combo)) return true;
  combo.SetListIndex(item);
  return true;
}

bool Select(ListBox& list, int item, bool on) {
  if (!Reachable(list) || item < 0 || item >= list.ListCount()) return false;
  App::Scope scope(list.form().app());
  if (!FocusFirst(list)) return true;
  list.SetSelected(item, on);
  return true;
}

bool SelectTab(TabStrip& tabs, int n) {
  // Tabs are numbered from 1 to TabCount.
  if (!Reachable(tabs) || n < 1 || n > tabs.TabCount()) return false;
  App::Scope scope(tabs.form().app());
  if (!FocusFirst(tabs)) return true;
  tabs.SetSelected(n);
  return true;
}

bool SetWindowState(Form& form, WindowState state) {
  // Requires only a loaded, visible form, not AcceptsInput as the input actions do.
  if (!form.loaded() || !form.visible()) return false;
  App::Scope scope(form.app());
  form.SetWindowState(state);
  return true;
}

bool Resize(Form& form, int width, int height) {
  if (!form.loaded() || !form.visible()) return false;
  App::Scope scope(form.app());
  form.SetSize(width, height);
  return true;
}

bool CloseWindow(Form& form) {
  if (!form.AcceptsInput()) return false;
  App::Scope scope(form.app());
  // The program's own question decides; its handler may also have unloaded the form itself.
  if (form.QueryUnload()) form.Unload();
  return true;
}

}  // namespace tessary::forms::person
