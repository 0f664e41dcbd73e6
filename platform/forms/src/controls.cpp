// Controls: properties, the events that setting them from code raises, and handler dispatch.
#include <unistd.h>

#include <algorithm>

#include "tessary/forms.h"

namespace tessary::forms {

// The container is the enclosing control, whose enabled and visible state the control inherits and
// within which option buttons form a group.
Control::Control(Form& form, Kind kind, std::string name, int index, Control* container)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index), container_(container) {}

// Every control change goes through App::NotifyControl, which drops it while the form is not
// loaded.
void Control::Changed(Prop prop) { form_.app().NotifyControl(*this, prop); }

// While Build runs, values set from code raise no events.
void Control::RaiseFromCode(Event event) {
  if (!form_.building()) Raise(event);
}

void Control::Refresh() { Changed(Prop::kRefresh); }

// Enabling a timer restarts its countdown from now; disabling does not touch it. Focus moves on if
// the focused control can no longer take it.
void Control::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (kind_ == Kind::kTimer && on) static_cast<Timer*>(this)->Restart();
  Changed(Prop::kEnabled);
  form_.RefocusIfNeeded();
}

void Control::SetVisible(bool on) {
  if (visible_ == on) return;
  visible_ = on;
  Changed(Prop::kVisible);
  form_.RefocusIfNeeded();
}

// Walks up the container chain, so one disabled ancestor disables everything inside it.
bool Control::EffectiveEnabled() const {
  for (const Control* c = this; c; c = c->container_)
    if (!c->enabled_) return false;
  return true;
}

bool Control::EffectiveVisible() const {
  for (const Control* c = this; c; c = c->container_)
    if (!c->visible_) return false;
  return true;
}

bool FocusableKind(Kind kind) {
  switch (kind) {
    case Kind::kTextBox:
    case Kind::kCheckBox:
    case Kind::kOptionButton:
    case Kind::kComboBox:
    case Kind::kListBox:
    case Kind::kCommandButton:
    case Kind::kTabStrip:
      return true;
    default:
      return false;
  }
}

// Only these kinds take focus, and only while they and all their containers are enabled and
// visible.
bool Control::CanFocus() const { return FocusableKind(kind_) && EffectiveEnabled() && EffectiveVisible(); }

bool Control::HasFocus() const { return form_.focused() == this; }

// Returns false with no change on an unloaded form or an unfocusable control.
bool Control::SetFocus() {
  if (!form_.loaded() || !CanFocus()) return false;
  form_.MoveFocus(this);
  return true;
}

// Renumbers the whole form so tab indexes stay 0..n-1 without gaps: moving the control at 3 of
// five to 0 shifts those at 0..2 up by one. Indexes below zero or past the last slot are clamped.
void Control::SetTabIndex(int tab_index) {
  std::vector<Control*> order = form_.controls();
  if (std::find(order.begin(), order.end(), this) == order.end()) {  // of an unloaded generation
    tab_index_ = tab_index;
    return;
  }
  // stable_sort keeps the existing order among equal indexes.
  std::stable_sort(order.begin(), order.end(),
                   [](Control* a, Control* b) { return a->tab_index_ < b->tab_index_; });
  order.erase(std::find(order.begin(), order.end(), this));
  size_t at = static_cast<size_t>(std::clamp(tab_index, 0, static_cast<int>(order.size())));
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), this);
  for (size_t i = 0; i < order.size(); ++i) order[i]->tab_index_ = static_cast<int>(i);
}

void Control::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  Changed(Prop::kCaption);
}

void Control::SetToolTip(std::string text) {
  tool_tip_ = std::move(text);
  Changed(Prop::kToolTip);
}

void Control::SetGeometry(Rect rect) {
  rect_ = rect;
  Changed(Prop::kGeometry);
}

void Control::SetBold(bool on) {
  bold_ = on;
  Changed(Prop::kFont);
}

void Control::SetPicture(std::string path) {
  picture_ = std::move(path);
  Changed(Prop::kPicture);
}

// One handler per event; a new one replaces the old.
void Control::On(Event event, std::function<void()> handler) {
  handlers_[static_cast<int>(event)] = std::move(handler);
}

// A handler on the control itself wins; otherwise the array's handler runs with this control's
// index.
void Control::Raise(Event event) {
  App::Scope scope(form_.app());
  int e = static_cast<int>(event);
  // Copies, so that a handler may replace itself while it runs.
  if (handlers_[e]) {
    auto handler = handlers_[e];
    handler();
  } else if (array_ && array_->handlers_[e]) {
    auto handler = array_->handlers_[e];
    handler(index_);
  }
}

// The handler may change ascii, which goes back to the caller by reference.
void Control::RaiseKeyPress(int& ascii) {
  App::Scope scope(form_.app());
  if (key_press_) {
    auto handler = key_press_;
    handler(ascii);
  } else if (array_ && array_->key_press_) {
    auto handler = array_->key_press_;
    handler(index_, ascii);
  }
}

bool CommandButton::is_default() const { return form().default_button() == this; }
bool CommandButton::is_cancel() const { return form().cancel_button() == this; }

// A form has one default button at most; when the slot changes, both the old and the new button
// are notified. Turning off a button that is not the default does nothing.
void CommandButton::SetDefault(bool on) {
  CommandButton*& slot = form().default_;
  CommandButton* old = slot;
  if (on) slot = this;
  else if (slot == this) slot = nullptr;
  if (old != slot) {
    if (old) old->Changed(Prop::kDefault);
    if (slot) slot->Changed(Prop::kDefault);
  }
}

// Like SetDefault, but sends no change notice.
void CommandButton::SetCancel(bool on) {
  CommandButton*& slot = form().cancel_;
  if (on) slot = this;
  else if (slot == this) slot = nullptr;
}

// Change fires only for a real change, and not during Build.
void TextBox::SetText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  Changed(Prop::kText);
  RaiseFromCode(Event::kChange);
}

void CheckBox::SetValue(int value) {
  // Values outside kUnchecked..kGrayed are ignored, as is the current value.
  if (value < kUnchecked || value > kGrayed || value == value_) return;
  value_ = value;
  Changed(Prop::kValue);
  RaiseFromCode(Event::kClick);
}

// Turning one on clears every other option button in the same container, with no Click for them;
// turning one off raises no Click.
void OptionButton::SetValue(bool on) {
  if (on == value_) return;
  if (on)
    for (Control* c : form().controls())
      if (c != this && c->kind() == Kind::kOptionButton && c->container() == container()) {
        auto* other = static_cast<OptionButton*>(c);
        if (other->value_) {
          other->value_ = false;
          other->Changed(Prop::kValue);
        }
      }
  value_ = on;
  Changed(Prop::kValue);
  if (on) RaiseFromCode(Event::kClick);
}

// An out-of-range index gives an empty string.
std::string ItemList::List(int i) const {
  if (i < 0 || i >= ListCount()) return "";
  return items_[i];
}

// An out-of-range at appends. selected_ stays parallel to items_, and the selection moves with its
// item: with list_index_ 2, inserting at 0 or 2 makes it 3.
void ItemList::AddItem(std::string text, int at) {
  if (at < 0 || at > ListCount()) at = ListCount();
  items_.insert(items_.begin() + at, std::move(text));
  selected_.insert(selected_.begin() + at, false);
  if (list_index_ >= at) ++list_index_;
  Changed(Prop::kItems);
}

// Removing the selected item clears the selection; removing one before it shifts it down by one.
void ItemList::RemoveItem(int i) {
  if (i < 0 || i >= ListCount()) return;
  items_.erase(items_.begin() + i);
  selected_.erase(selected_.begin() + i);
  if (list_index_ == i) list_index_ = -1;
  else if (list_index_ > i) --list_index_;
  Changed(Prop::kItems);
}

void ItemList::Clear() {
  items_.clear();
  selected_.clear();
  list_index_ = -1;
  Changed(Prop::kItems);
}

// Also clears the edit text, which ItemList::Clear leaves alone.
void ComboBox::Clear() {
  ItemList::Clear();
  text_.clear();
  Changed(Prop::kText);
}

// Selects the first item equal to the text, or none, without raising an event.
void ComboBox::SetText(std::string text) {
  text_ = std::move(text);
  auto at = std::find(items_.begin(), items_.end(), text_);
  list_index_ = at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
  Changed(Prop::kText);
}

// Change fires only when the text actually differs.
void ComboBox::EditText(std::string text) {
  if (text == text_) return;
  SetText(std::move(text));
  RaiseFromCode(Event::kChange);
}

// The text always follows the item (empty for -1), and a notice is sent even when the index is
// unchanged, but Click fires only on a real change.
void ComboBox::SetListIndex(int i) {
  if (i < -1 || i >= ListCount()) return;
  bool changed = i != list_index_;
  list_index_ = i;
  text_ = i >= 0 ? items_[i] : "";
  Changed(Prop::kText);
  if (changed) RaiseFromCode(Event::kClick);
}

bool ListBox::Selected(int i) const { return i >= 0 && i < ListCount() && selected_[i]; }

// In single-select mode, turning an item on clears all others. The index moves to i even when
// turning it off, and Click fires only if i's own state changed.
void ListBox::SetSelected(int i, bool on) {
  if (i < 0 || i >= ListCount()) return;
  if (!multi_select_ && on)
    for (int k = 0; k < ListCount(); ++k)
      if (k != i) selected_[k] = false;
  bool changed = selected_[i] != on;
  selected_[i] = on;
  list_index_ = i;
  Changed(Prop::kSelection);
  if (changed) RaiseFromCode(Event::kClick);
}

// In single-select mode an item index goes through SetSelected, and -1 clears every selection; in
// multi-select mode selections stay and only the index moves.
void ListBox::SetListIndex(int i) {
  if (i < -1 || i >= ListCount()) return;
  if (i >= 0 && !multi_select_) {
    SetSelected(i, true);
    return;
  }
  bool changed = i != list_index_;
  list_index_ = i;
  if (i < 0 && !multi_select_) std::fill(selected_.begin(), selected_.end(), false);
  Changed(Prop::kSelection);
  if (changed) RaiseFromCode(Event::kClick);
}

// Clamped to 0..100, so 150 is stored as 100.
void ProgressBar::SetValue(int value) {
  value = std::clamp(value, 0, 100);
  if (value == value_) return;
  value_ = value;
  Changed(Prop::kValue);
}

// The first tab added becomes selected; tabs are numbered from 1, and 0 means there are none.
void TabStrip::AddTab(std::string caption, std::string tool_tip) {
  tabs_.push_back({std::move(caption), std::move(tool_tip)});
  if (selected_ == 0) selected_ = 1;
  Changed(Prop::kTabs);
}

void TabStrip::SetSelected(int n) {
  if (n < 1 || n > TabCount() || n == selected_) return;
  selected_ = n;
  Changed(Prop::kValue);
  RaiseFromCode(Event::kClick);
}

Timer::Timer(Form& form, Kind kind, std::string name, int index, Control* container)
    : Control(form, kind, std::move(name), index, container) {
  // Timers start hidden.
  SetVisible(false);
}

void Timer::SetInterval(int ms) {
  // Negative intervals become 0, and the countdown restarts from now.
  interval_ = std::max(ms, 0);
  Restart();
}

void Timer::Restart() {
  // Only on a loaded form; Form::Load restarts every timer after loading.
  if (form().loaded()) due_ms_ = form().app().NowMs() + interval_;
}

namespace {

// Non-empty and readable by this process according to access().
bool Readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

}  // namespace

// An unreadable path leaves no file set and returns false; a readable one starts playing only if
// auto_play_ is set.
bool Animation::Open(std::string path) {
  file_ = std::move(path);
  bool ok = Readable(file_);
  if (!ok) file_.clear();
  playing_ = ok && auto_play_;
  Changed(Prop::kPlayState);
  return ok;
}

void Animation::Play() {
  if (file_.empty() || playing_) return;
  playing_ = true;
  Changed(Prop::kPlayState);
}

void Animation::Stop() {
  if (!playing_) return;
  playing_ = false;
  Changed(Prop::kPlayState);
}

void Animation::Close() {
  file_.clear();
  playing_ = false;
  Changed(Prop::kPlayState);
}

// Every command is logged, then error_ is reset and set to 1 on failure: Open with an unreadable
// file_name, Play when nothing is open, or an unknown command.
void Audio::Command(const std::string& command) {
  commands_.push_back(command);
  error_ = 0;
  if (command == "Open") {
    open_ = Readable(file_name);
    playing_ = false;
    if (!open_) error_ = 1;
  } else if (command == "Play") {
    playing_ = open_;
    if (!open_) error_ = 1;
  } else if (command == "Stop") {
    playing_ = false;
  } else if (command == "Close") {
    open_ = playing_ = false;
  } else {
    error_ = 1;
  }
  Changed(Prop::kPlayState);
}

}  // namespace tessary::forms
