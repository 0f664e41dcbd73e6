// Forms: loading and unloading, showing (modal loops), focus and form-level properties.
#include <algorithm>
#include <climits>

#include "tessary/forms.h"

namespace tessary::forms {

// Each form stays in the App's list for its whole lifetime.
Form::Form(App& app, std::string name) : app_(app), name_(std::move(name)) { app_.forms_.push_back(this); }

// Unregisters itself and clears itself as owner of other forms, so no form keeps pointing to it,
// then leaves the loaded and modal lists.
Form::~Form() {
  auto& forms = app_.forms_;
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  for (Form* f : forms)
    if (f->owner_ == this) f->owner_ = nullptr;
  if (loaded_) {  // destroyed while loaded: views drop its window
    auto observers = app_.observers_;
    for (Observer* o : observers) o->FormUnloading(*this);
  }
  auto& loaded = app_.loaded_;
  loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
  auto& modal = app_.modal_;
  modal.erase(std::remove(modal.begin(), modal.end(), this), modal.end());
}

// The form takes ownership, and the control goes last in tab order; nothing is notified.
Control* Form::AddControl(std::unique_ptr<Control> control, Rect rect, std::string caption) {
  control->rect_ = rect;
  control->caption_ = std::move(caption);
  control->tab_index_ = static_cast<int>(order_.size());
  Control* raw = control.get();
  owned_.push_back(std::move(control));
  order_.push_back(raw);
  return raw;
}

// Each load starts a new generation: form properties reset, Build creates controls with events
// off, then timers start, observers learn of the form, and the Load handler runs last.
void Form::Load() {
  if (loaded_) return;
  // A generation unloaded earlier may still be referenced by a running handler.
  if (!app_.InHandler()) {
    old_controls_.clear();
    old_arrays_.clear();
  }
  // The generation lets a modal loop tell a reload apart from the load it started under.
  ++generation_;
  caption_.clear();
  enabled_ = true;
  mouse_pointer_ = kPointerDefault;
  window_state_ = WindowState::kNormal;
  building_ = true;  // design values: no events
  Build();
  building_ = false;
  loaded_ = true;
  app_.loaded_.push_back(this);
  for (Control* c : order_)
    if (c->kind() == Kind::kTimer) static_cast<Timer*>(c)->Restart();
  {
    auto observers = app_.observers_;
    for (Observer* o : observers) o->FormLoaded(*this);
  }
  if (on_load_) {
    App::Scope scope(app_);
    auto handler = on_load_;
    handler();
  }
}

// Loads if needed, shows the form, and focuses the first control in tab order if nothing has
// focus. In modal mode it blocks in RunUntil, pumping events, until the form hides or unloads; a
// form that is already modal returns at once.
void Form::Show(ShowMode mode) {
  Load();
  if (!loaded_) return;  // its Load handler unloaded it
  bool make_modal = mode == ShowMode::kModal && !modal_;
  if (make_modal) {
    modal_ = true;
    app_.modal_.push_back(this);
  }
  // A modal show notifies even when the form is already visible.
  if (!visible_ || make_modal) {
    visible_ = true;
    app_.NotifyForm(*this, Prop::kShown);
  }
  if (!focus_) {
    std::vector<Control*> order = TabOrder();
    if (!order.empty()) MoveFocus(order.front());
  }
  if (!make_modal) return;
  // The loop belongs to this loaded generation: an unload ends it even if the form is loaded and
  // shown again before the loop looks.
  uint64_t generation = generation_;
  app_.RunUntil([this, generation] { return !visible_ || !loaded_ || generation_ != generation; }, INT64_MAX);
  if (generation_ != generation) return;  // Unload already left the modal state
  EndModal();
  // Views are told again after the modal state ends, if the form is still loaded.
  if (loaded_) app_.NotifyForm(*this, Prop::kShown);
}

void Form::EndModal() {
  auto& modal = app_.modal_;
  modal.erase(std::remove(modal.begin(), modal.end(), this), modal.end());
  modal_ = false;
}

void Form::Activate() {
  if (loaded_ && visible_) app_.NotifyForm(*this, Prop::kActivated);
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  app_.NotifyForm(*this, Prop::kShown);
}

// Guarded against re-entry from its own Unload handler, which runs while the form is still loaded.
// Controls move into old_controls_ instead of being destroyed, and stay there until a Load that
// runs outside any handler.
void Form::Unload() {
  if (!loaded_ || unloading_) return;
  if (on_unload_) {
    App::Scope scope(app_);
    unloading_ = true;
    auto handler = on_unload_;
    handler();
    unloading_ = false;
  }
  {
    auto observers = app_.observers_;
    for (Observer* o : observers) o->FormUnloading(*this);
  }
  visible_ = false;
  loaded_ = false;
  EndModal();
  auto& loaded = app_.loaded_;
  loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
  for (auto& c : owned_) old_controls_.push_back(std::move(c));
  for (auto& a : arrays_) old_arrays_.push_back(std::move(a));
  owned_.clear();
  arrays_.clear();
  order_.clear();
  focus_ = nullptr;
  focus_announced_ = false;
  // Default and cancel pointed into the old generation, so they are cleared.
  default_ = cancel_ = nullptr;
}

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (loaded_) app_.NotifyForm(*this, Prop::kCaption);
}

void Form::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (loaded_) app_.NotifyForm(*this, Prop::kEnabled);
}

void Form::SetMousePointer(int pointer) {
  if (mouse_pointer_ == pointer) return;
  mouse_pointer_ = pointer;
  if (loaded_) app_.NotifyForm(*this, Prop::kMousePointer);
}

// The Resize handler runs only while the form is loaded.
void Form::Resized() {
  if (on_resize_ && loaded_) {
    App::Scope scope(app_);
    auto handler = on_resize_;
    handler();
  }
}

void Form::SetWindowState(WindowState state) {
  if (window_state_ == state) return;
  window_state_ = state;
  if (loaded_) app_.NotifyForm(*this, Prop::kWindowState);
  Resized();
}

void Form::SetSize(int width, int height) {
  if (width_ == width && height_ == height) return;
  width_ = width;
  height_ = height;
  if (loaded_) app_.NotifyForm(*this, Prop::kGeometry);
  Resized();
}

void Form::Refresh() {
  if (loaded_) app_.NotifyForm(*this, Prop::kRefresh);
}

// Refuses an owner chain that leads back here: if B is owned by A, A cannot be owned by B.
void Form::SetOwner(Form* owner) {
  for (Form* f = owner; f; f = f->owner_)
    if (f == this) return;  // a form cannot own itself, even through others
  if (owner_ == owner) return;
  owner_ = owner;
  if (loaded_) app_.NotifyForm(*this, Prop::kOwner);
}

void Form::SetFixedBorder(bool on) {
  if (fixed_border_ == on) return;
  fixed_border_ = on;
  if (loaded_) app_.NotifyForm(*this, Prop::kBorder);
}

// With no handler, unloading is allowed; otherwise the handler's return value decides.
bool Form::QueryUnload() {
  if (!on_query_unload_) return true;
  App::Scope scope(app_);
  auto handler = on_query_unload_;
  return handler();
}

// While a modal form is up, only that form takes input.
bool Form::AcceptsInput() const {
  if (!loaded_ || !visible_ || !enabled_) return false;
  Form* top = app_.ModalTop();
  return top == nullptr || top == this;
}

// First control in the current generation that matches both name and index.
Control* Form::Find(const std::string& name, int index) const {
  for (Control* c : order_)
    if (c->index() == index && c->name() == name) return c;
  return nullptr;
}

namespace {

std::vector<Control*> ByTabIndex(const std::vector<Control*>& controls) {
  std::vector<Control*> order = controls;
  std::stable_sort(order.begin(), order.end(),
                   [](Control* a, Control* b) { return a->tab_index() < b->tab_index(); });
  return order;
}

}  // namespace

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> order;
  for (Control* c : ByTabIndex(order_))
    if (c->CanFocus()) order.push_back(c);
  return order;
}

// Focus is stored and views told before LostFocus runs. If that handler moves focus to C, focus_
// is no longer target, so target gets no GotFocus, and because it was never announced it later
// gets no LostFocus either.
void Form::MoveFocus(Control* target) {
  if (target == focus_) return;
  if (target && (&target->form() != this || !target->CanFocus())) return;
  // A control whose move was overtaken before its GotFocus ran gets no LostFocus either.
  Control* old = focus_;
  bool old_announced = focus_announced_;
  focus_ = target;
  focus_announced_ = false;
  if (loaded_) app_.NotifyForm(*this, Prop::kFocus);
  App::Scope scope(app_);
  if (old && old_announced) old->Raise(Event::kLostFocus);
  if (target && focus_ == target && !focus_announced_ && loaded_) {
    focus_announced_ = true;
    target->Raise(Event::kGotFocus);
  }
}

// Acts only when the focused control can no longer take focus: with tab order A, B, C and B
// disabled, focus goes to C; if nothing can focus, it becomes null.
void Form::RefocusIfNeeded() {
  if (!loaded_ || !focus_ || focus_->CanFocus()) return;
  // The next focusable control after the lost one, in tab order, wrapping round.
  std::vector<Control*> all = ByTabIndex(order_);
  auto at = std::find(all.begin(), all.end(), focus_);
  size_t start = at == all.end() ? 0 : static_cast<size_t>(at - all.begin());
  Control* next = nullptr;
  for (size_t step = 1; step <= all.size() && !next; ++step) {
    Control* c = all[(start + step) % all.size()];
    if (c->CanFocus()) next = c;
  }
  MoveFocus(next);
}

// key is passed by reference so the handler can alter or clear it.
void Form::RaiseKeyDown(int& key, int shift) {
  if (!on_key_down_) return;
  App::Scope scope(app_);
  auto handler = on_key_down_;
  handler(key, shift);
}

}  // namespace tessary::forms
