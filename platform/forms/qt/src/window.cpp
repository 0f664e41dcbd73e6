// Windows of the Qt view: one per loaded form, its owner, border, size and state, and the creation
// and removal of its widgets as forms load and unload.
#include <algorithm>

#include "view_impl.h"

namespace tessary::forms {

namespace {

// A fixed dialog border keeps the title, system menu, minimise and close boxes, without maximise.
Qt::WindowFlags FlagsOf(const Form& form) {
  if (!form.fixed_border()) return Qt::Window;
  return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace

void QtView::Impl::ApplyWindow(const Form& form) {
  auto it = windows.find(&form);
  if (it == windows.end() || !it->second) return;
  QWidget* win = it->second;
  QWidget* owner = nullptr;
  if (form.owner())
    if (auto o = windows.find(form.owner()); o != windows.end()) owner = o->second;
  bool fixed = win->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
  if (win->parentWidget() != owner || fixed != form.fixed_border()) {
    // A window with a parent window stays above it (the window system's transient window).
    bool shown = win->isVisible();
    syncing = true;
    win->setParent(owner, FlagsOf(form));
    if (shown) win->show();
    syncing = false;
  }
  // Qt passes a parent's disabling on to its child windows; the model keeps each form's own.
  win->setEnabled(form.enabled());
  if (form.fixed_border()) {
    win->setFixedSize(form.width(), form.height());
  } else {
    win->setMinimumSize(0, 0);
    win->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void QtView::Impl::SyncForm(Form& form, Prop prop) {
  auto it = windows.find(&form);
  if (it == windows.end() || !it->second) return;
  QWidget* win = it->second;
  syncing = true;
  switch (prop) {
    case Prop::kCaption: win->setWindowTitle(Latin1(form.caption())); break;
    case Prop::kEnabled:
      win->setEnabled(form.enabled());
      // Owned windows keep their own enablement, and stay in front while the owner takes no input.
      for (auto& [other, w] : windows)
        if (w && w->parentWidget() == win) {
          w->setEnabled(other->enabled());
          if (!form.enabled() && w->isVisible()) w->raise();
        }
      break;
    case Prop::kMousePointer:
      if (form.mouse_pointer() == kPointerHourglass) win->setCursor(Qt::WaitCursor);
      else win->unsetCursor();
      break;
    case Prop::kGeometry:
      win->resize(form.width(), form.height());
      ApplyWindow(form);
      break;
    case Prop::kOwner:
    case Prop::kBorder: ApplyWindow(form); break;
    case Prop::kRefresh:
      if (win->isVisible()) win->repaint();  // paints now, not at the next pass of the loop
      break;
    case Prop::kWindowState:
      win->setWindowState(form.window_state() == WindowState::kMinimized   ? Qt::WindowMinimized
                          : form.window_state() == WindowState::kMaximized ? Qt::WindowMaximized
                                                                           : Qt::WindowNoState);
      break;
    case Prop::kFocus: ShowFocus(form); break;
    case Prop::kActivated:
      win->raise();
      win->activateWindow();
      ShowFocus(form);
      break;
    case Prop::kShown:
      if (form.visible()) {
        ApplyWindow(form);  // the owner's window may have come since
        if (auto* fw = static_cast<FormWindow*>(win); !fw->placed) {
          fw->placed = true;
          QWidget* owner = win->parentWidget();
          if (owner && owner->isVisible())
            win->move(owner->frameGeometry().center() - QPoint(win->width() / 2, win->height() / 2));
        }
        Qt::WindowModality modality = form.modal() ? Qt::ApplicationModal : Qt::NonModal;
        if (win->windowModality() != modality) {
          if (win->isVisible()) win->hide();
          win->setWindowModality(modality);
        }
        win->show();
        win->raise();
        win->activateWindow();
        ShowFocus(form);
      } else {
        win->hide();
      }
      break;
    default: break;
  }
  syncing = false;
}

void QtView::Impl::Loaded(Form& form) {
  auto* win = new FormWindow(*this, form);
  win->setFont(FormFont(false));
  windows[&form] = win;
  Watch(win, nullptr);
  win->resize(form.width(), form.height());
  win->setWindowTitle(Latin1(form.caption()));
  win->setEnabled(form.enabled());
  for (Control* c : form.controls()) {
    QWidget* parent = win;
    if (c->container()) {
      auto p = widgets.find(c->container());
      if (p != widgets.end() && p->second) parent = p->second;
    }
    QWidget* w = Make(*c, parent);
    if (!w) continue;
    widgets[c] = w;
    w->setFocusPolicy(FocusableKind(c->kind()) ? Qt::StrongFocus : Qt::NoFocus);
    Watch(w, c);
    Sync(*c);
  }
  for (Control* c : form.controls()) {
    Name(*c);  // a label later in creation order names a box too
    if (c->kind() == Kind::kLabel) Sync(*c);  // and a label's access key needs the widget after it
  }
  ApplyWindow(form);
  for (auto& [other, w] : windows)
    if (other->owner() == &form) ApplyWindow(*other);
}

void QtView::Impl::Unloading(Form& form) {
  for (Control* c : form.controls()) {
    auto it = widgets.find(c);
    if (it == widgets.end()) continue;
    for (auto o = owners.begin(); o != owners.end();) o = o->second == c ? owners.erase(o) : std::next(o);
    widgets.erase(it);
  }
  auto it = windows.find(&form);
  if (it == windows.end()) return;
  if (QWidget* win = it->second) {
    owners.erase(win);
    // Owned windows outlive their owner's: they become top-level windows again.
    for (auto& [other, w] : windows)
      if (w && w->parentWidget() == win) {
        bool shown = w->isVisible();
        syncing = true;
        w->setParent(nullptr, FlagsOf(*other));
        if (shown) w->show();
        syncing = false;
      }
    syncing = true;
    win->hide();
    syncing = false;
    dying.erase(std::remove(dying.begin(), dying.end(), nullptr), dying.end());
    dying.emplace_back(win);
  }
  windows.erase(it);
  FreeDying();  // now, unless a handler runs (then at the loop's next pass)
}

}  // namespace tessary::forms
