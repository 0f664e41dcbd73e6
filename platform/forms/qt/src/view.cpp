// Widgets of the Qt view: one widget per visible control, kept in step with the model; a person's
// input goes to the model through forms::person.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>

#include "view_impl.h"

namespace tessary::forms {

QString WrappedCaption(const QWidget& button, const QString& caption, const Rect& box) {
  QFontMetrics metrics(button.font());
  if (box.height < 2 * metrics.lineSpacing()) return caption;
  constexpr int kMarkWidth = 28;  // the check mark or option circle and its gap
  int width = box.width - kMarkWidth;
  QString out, line;
  for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    QString tried = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(tried) > width) {
      out += line + QLatin1Char('\n');
      line = word;
    } else {
      line = tried;
    }
  }
  return out + line;
}


namespace {

bool IsTextKind(Kind k) { return k == Kind::kTextBox || k == Kind::kComboBox; }

}  // namespace

QFont FormFont(bool fixed_pitch) {
  QFont font = fixed_pitch ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
  font.setPixelSize(kFormFontPixels);
  return font;
}

namespace {

// The next control after `c` in tab order that can take the focus and has a widget, or null.
Control* NextInTabOrder(const Control& c, const std::unordered_map<const Control*, QPointer<QWidget>>& widgets) {
  Control* next = nullptr;
  for (Control* other : c.form().controls())
    if (FocusableKind(other->kind()) && other->tab_index() > c.tab_index() && widgets.count(other) &&
        (!next || other->tab_index() < next->tab_index()))
      next = other;
  return next;
}

bool HasAccessKey(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == '&') {
      if (caption[i + 1] != '&') return true;
      ++i;
    }
  return false;
}

}  // namespace

bool QtView::Impl::eventFilter(QObject* watched, QEvent* event) {
  auto owner = owners.find(watched);
  Control* control = owner == owners.end() ? nullptr : owner->second;
  FormWindow* window = nullptr;
  if (!control) {
    auto* w = qobject_cast<QWidget*>(watched);
    window = w ? dynamic_cast<FormWindow*>(w->window()) : nullptr;
    if (!window || watched != window) return false;
  }
  Form& form = control ? control->form() : window->form();
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Access keys and every other key go to the model as keys, never to Qt's own shortcuts.
      event->accept();
      return true;
    case QEvent::KeyPress: {
      if (!Key(control, form, static_cast<QKeyEvent*>(event))) {
        QtEditing editing(*this);  // the key has passed the model's checks: Qt edits for it
        watched->event(event);
      }
      event->accept();  // handled here: never again by the widgets around it
      return true;
    }
    case QEvent::FocusIn:
      if (control && HoldsQtFocus(*control)) FocusFromQt(*control, static_cast<QFocusEvent*>(event)->reason());
      return false;
    case QEvent::Show:
    case QEvent::Hide:
      // An animation plays while it can be seen: its page, frame or window shown or hidden.
      if (control && control->kind() == Kind::kAnimation && watched == widgets[control].data())
        Animate(static_cast<Animation&>(*control), widgets[control]);
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!control) return false;
      if (control->kind() == Kind::kListBox) {
        auto* list = qobject_cast<QListWidget*>(widgets[control].data());
        if (!list || watched != list->viewport()) return false;
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
          int row = list->indexAt(mouse->position().toPoint()).row();
          Person(control, [control, row] {
            auto& l = static_cast<ListBox&>(*control);
            if (row < 0) person::Focus(l);
            else person::Select(l, row, l.multi_select() ? !l.Selected(row) : true);
          });
        }
        return true;
      }
      if (event->type() != QEvent::MouseButtonPress) return false;
      if (mouse->button() == Qt::MiddleButton && IsTextKind(control->kind())) return true;  // no X11 paste
      if (mouse->button() != Qt::LeftButton) return false;
      // A click into the widget that already holds Qt's focus raises no FocusIn.
      if (form.focused() != control && HoldsQtFocus(*control)) FocusFromQt(*control);
      switch (control->kind()) {
        case Kind::kLabel:
        case Kind::kImage:
        case Kind::kPictureBox:
        case Kind::kFrame:
        case Kind::kAnimation:
          person::Click(*control);
          return false;
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

bool QtView::Impl::HoldsQtFocus(const Control& c) const {
  if (!FocusableKind(c.kind())) return false;
  auto it = widgets.find(&c);
  QWidget* focus = QApplication::focusWidget();
  return it != widgets.end() && it->second && focus &&
         (focus == it->second.data() || it->second->isAncestorOf(focus));
}

bool QtView::Impl::ModalElsewhere(const Form& form) const {
  QWidget* modal = QApplication::activeModalWidget();
  auto own = windows.find(&form);
  QWidget* own_window = own == windows.end() ? nullptr : own->second.data();
  return boxes > 0 || (modal && modal != own_window);
}

void QtView::Impl::FocusFromQt(Control& c, Qt::FocusReason reason) {
  Form& form = c.form();
  if (ModalElsewhere(form)) return;
  if (blocking) {
    // The desktop moved it during a blocking call: told once the call is over. Input moved it
    // (an assistive tool's press): that input is dropped, and the model's focus shows again.
    if (reason == Qt::ActiveWindowFocusReason) HoldFocus();
    else undo_focus = true;
    return;
  }
  if (form.focused() != &c) person::Focus(c);
  // The model may have put the focus elsewhere, or not taken it; show where it is once this event
  // is over (if the form still has its window then: the pointer is only looked up, never followed).
  Form* target = &form;
  QTimer::singleShot(0, this, [this, target] {
    auto it = windows.find(target);
    if (it != windows.end() && it->second) ShowFocus(*target);
  });
}

void QtView::Impl::Watch(QObject* object, Control* control) {
  if (control) owners[object] = control;
  object->installEventFilter(this);
}

QWidget* QtView::Impl::Make(Control& c, QWidget* parent) {
  Control* cp = &c;
  switch (c.kind()) {
    case Kind::kFrame: {
      // A frame on the form covers what lies below it (the side picture behind a wide page), as on
      // Windows; one inside another container keeps the style's panel of that container behind it.
      auto* frame = new QGroupBox(parent);
      frame->setAutoFillBackground(c.container() == nullptr);
      return frame;
    }
    case Kind::kLabel: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case Kind::kTextBox: {
      auto& box = static_cast<TextBox&>(c);
      QWidget* w;
      // Qt edits the text at the caret; each change reaches the model as Change (see keys.cpp).
      if (box.multi_line()) {
        auto* edit = new QPlainTextEdit(parent);
        Watch(edit->viewport(), cp);
        QObject::connect(edit, &QPlainTextEdit::textChanged, this, [this, cp] { TextChanged(*cp); });
        w = edit;
      } else {
        auto* line = new QLineEdit(parent);
        QObject::connect(line, &QLineEdit::textChanged, this, [this, cp] { TextChanged(*cp); });
        w = line;
      }
      w->setAcceptDrops(false);
      return w;
    }
    case Kind::kCheckBox: {
      // Any change of its state (a click, an assistive tool's toggle) is the person's click.
      auto* box = new QCheckBox(parent);
      box->setTristate(true);
      QObject::connect(box, &QCheckBox::stateChanged, this, [this, cp] { ButtonChanged(*cp); });
      QObject::connect(box, &QCheckBox::pressed, this, [this, box] { MarkPress(box); });
      return box;
    }
    case Kind::kOptionButton: {
      auto* button = new QRadioButton(parent);
      button->setAutoExclusive(false);  // the model keeps the group's choice
      MarkOption(button);
      QObject::connect(button, &QRadioButton::toggled, this, [this, cp] { ButtonChanged(*cp); });
      QObject::connect(button, &QRadioButton::pressed, this, [this, button] { MarkPress(button); });
      return button;
    }
    case Kind::kComboBox: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(static_cast<ComboBox&>(c).editable());
      // Enter belongs to the model (the default button): Qt never adds the text as an item.
      combo->setInsertPolicy(QComboBox::NoInsert);
      if (QLineEdit* line = combo->lineEdit()) {
        // Completion fills in an item as it is spelt, so a text the person leaves is the item's own
        // and Qt never swaps it for an item of another case when the box loses the focus.
        if (QCompleter* completer = combo->completer()) completer->setCaseSensitivity(Qt::CaseSensitive);
        Watch(line, cp);
        line->setContextMenuPolicy(Qt::NoContextMenu);  // a menu's paste would pass no KeyPress
        line->setAcceptDrops(false);
        // Edits only: an item chosen from the list is the combo box's Click, not a Change.
        QObject::connect(line, &QLineEdit::textChanged, this, [this, cp] { TextChanged(*cp); });
      }
      // An item chosen by any way (the list, the wheel, an assistive tool); chosen again, it is
      // activated without a change of index.
      QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this, cp](int i) { Chosen(*cp, i); });
      QObject::connect(combo, &QComboBox::activated, this, [this, cp](int i) { Chosen(*cp, i); });
      return combo;
    }
    case Kind::kListBox: {
      auto* list = new QListWidget(parent);
      // Qt never changes the selection itself: presses on the items go to the model.
      list->setSelectionMode(static_cast<ListBox&>(c).multi_select() ? QAbstractItemView::MultiSelection
                                                                    : QAbstractItemView::SingleSelection);
      Watch(list->viewport(), cp);
      // What else changes the selection (an assistive tool's toggle or row selection) is the person's.
      QObject::connect(list, &QListWidget::itemSelectionChanged, this, [this, cp] { ListChanged(*cp); });
      return list;
    }
    case Kind::kCommandButton: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      QObject::connect(button, &QPushButton::pressed, this, [this, button] { MarkPress(button); });
      QObject::connect(button, &QPushButton::clicked, this, [this, cp, button] {
        if (TakeStalePress(button)) Sync(*cp);  // pressed during a wait: clicked only after it
        else Person(cp, [cp] { person::Click(*cp); });
      });
      return button;
    }
    case Kind::kPictureBox:
    case Kind::kImage: {
      auto* label = new QLabel(parent);
      label->setFrameShape(c.kind() == Kind::kPictureBox ? QFrame::Box : QFrame::NoFrame);
      label->setScaledContents(true);
      return label;
    }
    case Kind::kProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setRange(0, 100);
      return bar;
    }
    case Kind::kTabStrip: {
      auto* tabs = new QTabBar(parent);
      tabs->setDrawBase(true);
      // A tab chosen by any way: a click, the wheel, an assistive tool's press.
      QObject::connect(tabs, &QTabBar::currentChanged, this, [this, cp](int i) { TabChanged(*cp, i); });
      return tabs;
    }
    case Kind::kAnimation: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setFrameShape(QFrame::StyledPanel);
      label->setAlignment(Qt::AlignCenter);
      return label;
    }
    default:
      return nullptr;  // timers, audio and common dialogs have no widget
  }
}

void QtView::Impl::Person(Control* c, const std::function<void()>& action) {
  Form* form = &c->form();
  // During a blocking call, or under a message box or another modal window, no action reaches the
  // model (an assistive tool acts past Qt's modality); the widget shows the model's state again.
  if (!blocking && !ModalElsewhere(*form)) action();
  // Qt may have changed the widget itself (a toggled box); put back what the model holds.
  Sync(*c);
  if (form->loaded()) ShowFocus(*form);
}

void QtView::Impl::Sync(Control& c) {
  auto it = widgets.find(&c);
  if (it == widgets.end() || !it->second) return;
  QWidget* w = it->second;
  QSignalBlocker block(w);
  w->setEnabled(c.enabled());
  w->setVisible(c.visible());
  w->setToolTip(Latin1(c.tool_tip()));
  Name(c);
  const Rect& r = c.geometry();
  QSize hint = w->sizeHint();
  w->setGeometry(r.left, r.top, r.width > 0 ? r.width : hint.width(), r.height > 0 ? r.height : hint.height());
  QFont font = FormFont(c.kind() == Kind::kTextBox && static_cast<TextBox&>(c).fixed_pitch());
  font.setBold(c.bold());
  if (w->font() != font) w->setFont(font);
  switch (c.kind()) {
    case Kind::kFrame:
      static_cast<QGroupBox*>(w)->setTitle(Latin1(c.caption()));
      break;
    case Kind::kLabel: {
      // An access key is underlined when the label has a control to hand it to (its buddy). A
      // label that names a box is its buddy too: a screen reader hears the box "labelled by" it.
      auto* label = static_cast<QLabel*>(w);
      Control* next = HasAccessKey(c.caption()) ? NextInTabOrder(c, widgets) : NamedBox(c);
      QWidget* buddy = next ? widgets[next].data() : nullptr;
      label->setBuddy(buddy);
      label->setText(buddy ? Latin1(c.caption()) : WithoutAccessMark(c.caption()));
      break;
    }
    case Kind::kTextBox: {
      auto& box = static_cast<TextBox&>(c);
      QString text = Latin1(box.text());
      if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));  // Qt keeps one line break
        if (edit->toPlainText() != text && text_signal == edit) {
          // Inside the box's own change signal its document is still being edited: the model's
          // text goes back once that is over.
          QPointer<QPlainTextEdit> later(edit);
          QTimer::singleShot(0, this, [this, later] {
            if (auto o = later ? owners.find(later.data()) : owners.end(); o != owners.end()) Sync(*o->second);
          });
        } else if (edit->toPlainText() != text) {
          edit->setPlainText(text);
          edit->moveCursor(QTextCursor::End);
        }
        edit->setReadOnly(box.locked());
        // A locked box (a log, a report) is still read, selected and copied, by mouse and keys.
        if (box.locked())
          edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
      } else {
        auto* line = static_cast<QLineEdit*>(w);
        if (line->text() != text) line->setText(text);
        line->setEchoMode(box.password_char() ? QLineEdit::Password : QLineEdit::Normal);
        line->setReadOnly(box.locked());
      }
      // Its menu (copy, select all) only where it cannot paste around KeyPress.
      w->setContextMenuPolicy(box.locked() ? Qt::DefaultContextMenu : Qt::NoContextMenu);
      break;
    }
    case Kind::kCheckBox: {
      auto* box = static_cast<QCheckBox*>(w);
      box->setText(WrappedCaption(*w, Latin1(c.caption()), c.geometry()));
      int v = static_cast<CheckBox&>(c).value();
      box->setCheckState(v == CheckBox::kChecked ? Qt::Checked : v == CheckBox::kGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
      break;
    }
    case Kind::kOptionButton: {
      auto* button = static_cast<QRadioButton*>(w);
      button->setText(WrappedCaption(*w, Latin1(c.caption()), c.geometry()));
      button->setChecked(static_cast<OptionButton&>(c).value());
      break;
    }
    case Kind::kComboBox: {
      auto& combo = static_cast<ComboBox&>(c);
      auto* box = static_cast<QComboBox*>(w);
      QSignalBlocker block_line(box->lineEdit());
      bool same = box->count() == combo.ListCount();
      for (int i = 0; same && i < combo.ListCount(); ++i) same = box->itemText(i) == Latin1(combo.List(i));
      if (!same) {
        box->clear();
        for (int i = 0; i < combo.ListCount(); ++i) box->addItem(Latin1(combo.List(i)));
      }
      // The caret stays where the person typed when the text is still the same.
      int caret = box->lineEdit() ? box->lineEdit()->cursorPosition() : 0;
      QString before = box->lineEdit() ? box->lineEdit()->text() : QString();
      if (box->currentIndex() != combo.list_index()) box->setCurrentIndex(combo.list_index());
      if (box->isEditable() && box->lineEdit()->text() != Latin1(combo.text())) box->lineEdit()->setText(Latin1(combo.text()));
      if (box->isEditable() && box->lineEdit()->text() == before) box->lineEdit()->setCursorPosition(caret);
      break;
    }
    case Kind::kListBox: {
      auto& list = static_cast<ListBox&>(c);
      auto* widget = static_cast<QListWidget*>(w);
      bool same = widget->count() == list.ListCount();
      for (int i = 0; same && i < list.ListCount(); ++i) same = widget->item(i)->text() == Latin1(list.List(i));
      if (!same) {
        widget->clear();
        for (int i = 0; i < list.ListCount(); ++i) widget->addItem(Latin1(list.List(i)));
      }
      for (int i = 0; i < list.ListCount(); ++i) widget->item(i)->setSelected(list.Selected(i));
      break;
    }
    case Kind::kCommandButton: {
      auto* button = static_cast<QPushButton*>(w);
      button->setText(Latin1(c.caption()));
      button->setDefault(static_cast<CommandButton&>(c).is_default());
      break;
    }
    case Kind::kPictureBox:
    case Kind::kImage: {
      auto* label = static_cast<QLabel*>(w);
      QPixmap pixmap;
      if (!c.picture().empty() && pixmap.load(FromPath(c.picture()))) label->setPixmap(pixmap);
      else label->setPixmap(QPixmap());
      break;
    }
    case Kind::kProgressBar:
      static_cast<QProgressBar*>(w)->setValue(static_cast<ProgressBar&>(c).value());
      break;
    case Kind::kTabStrip: {
      auto& tabs = static_cast<TabStrip&>(c);
      auto* bar = static_cast<QTabBar*>(w);
      while (bar->count() > tabs.TabCount()) bar->removeTab(bar->count() - 1);
      for (int n = 1; n <= tabs.TabCount(); ++n) {
        if (bar->count() < n) bar->addTab(QString());
        bar->setTabText(n - 1, Latin1(tabs.tab(n).caption));
        bar->setTabToolTip(n - 1, Latin1(tabs.tab(n).tool_tip));
      }
      bar->setCurrentIndex(tabs.selected() - 1);
      break;
    }
    case Kind::kAnimation: {
      // Its file's name (a path: the locale's encoding) until frames show, and when none can.
      auto& anim = static_cast<Animation&>(c);
      std::string file = anim.file();
      size_t slash = file.rfind('/');
      if (slash != std::string::npos) file = file.substr(slash + 1);
      static_cast<QLabel*>(w)->setText(file.empty() ? QStringLiteral("(animation)")
                                                    : (anim.playing() ? QStringLiteral("\u25B6 ") : QString()) + FromPath(file));
      Animate(anim, w);
      break;
    }
    default:
      break;
  }
}

void QtView::Impl::ShowFocus(const Form& form) {
  Control* focus = form.focused();
  auto it = focus ? widgets.find(focus) : widgets.end();
  if (it == widgets.end() || !it->second) return;
  QWidget* target = it->second;
  if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit()) target = combo->lineEdit();
  if (QApplication::focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
}

}  // namespace tessary::forms
