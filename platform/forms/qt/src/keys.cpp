// Keyboard of the Qt view. Every key goes to the form's KeyDown first. Text boxes then edit as
// desktop text boxes do (caret, selection, Delete, cut, copy, paste, undo): a character passes the
// box's KeyPress before Qt puts it at the caret, and every change of the text reaches the model as
// its Change. Tab, access keys, Enter and Escape, and the keys of lists, combo boxes, option groups
// and tab strips follow the model's rules (forms::person).
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "view_impl.h"

namespace tessary::forms {

namespace {

// Keys Qt's text boxes move the caret or select with, and the copy keys: Qt handles them after KeyDown.
constexpr QKeySequence::StandardKey kCaretKeys[] = {
    QKeySequence::MoveToNextChar,      QKeySequence::MoveToPreviousChar,  QKeySequence::MoveToNextWord,
    QKeySequence::MoveToPreviousWord,  QKeySequence::MoveToNextLine,      QKeySequence::MoveToPreviousLine,
    QKeySequence::MoveToNextPage,      QKeySequence::MoveToPreviousPage,  QKeySequence::MoveToStartOfLine,
    QKeySequence::MoveToEndOfLine,     QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
    QKeySequence::SelectNextChar,      QKeySequence::SelectPreviousChar,  QKeySequence::SelectNextWord,
    QKeySequence::SelectPreviousWord,  QKeySequence::SelectNextLine,      QKeySequence::SelectPreviousLine,
    QKeySequence::SelectNextPage,      QKeySequence::SelectPreviousPage,  QKeySequence::SelectStartOfLine,
    QKeySequence::SelectEndOfLine,     QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
    QKeySequence::SelectAll,           QKeySequence::Copy,
};
// Keys with which Qt edits the text itself; the change then reaches the model as Change.
constexpr QKeySequence::StandardKey kEditKeys[] = {
    QKeySequence::Delete,         QKeySequence::Cut,          QKeySequence::Undo, QKeySequence::Redo,
    QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
};

template <size_t N>
bool Matches(QKeyEvent* key, const QKeySequence::StandardKey (&keys)[N]) {
  for (auto k : keys)
    if (key->matches(k)) return true;
  return false;
}

// The Latin-1 character a key types; 0 for none (also for characters Latin-1 cannot hold).
int TypedChar(const QKeyEvent* key) {
  const QString text = key->text();
  if (text.size() != 1) return 0;
  char16_t ch = text.at(0).unicode();
  if (ch == '\r' || ch == '\n') return kKeyReturn;
  if (ch == 8 || ch == 27 || (ch >= 0x20 && ch <= 0xff && ch != 0x7f)) return ch;
  return 0;
}

// Length of a widget's text as the model counts it (a line end is two characters there).
qsizetype ModelLength(const QString& text) { return text.size() + text.count(QLatin1Char('\n')); }

}  // namespace

int ModelKeyCode(int qt_key) {
  if (qt_key >= 0x20 && qt_key <= 0x7e) return qt_key;
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return kKeyF1 + (qt_key - Qt::Key_F1);
  static const std::pair<int, int> kKeys[] = {
      {Qt::Key_Tab, kKeyTab},   {Qt::Key_Backtab, kKeyTab}, {Qt::Key_Return, kKeyReturn}, {Qt::Key_Enter, kKeyReturn},
      {Qt::Key_Escape, kKeyEscape}, {Qt::Key_Backspace, kKeyBack}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
      {Qt::Key_End, 35},        {Qt::Key_Home, 36},         {Qt::Key_Left, 37},           {Qt::Key_Up, 38},
      {Qt::Key_Right, 39},      {Qt::Key_Down, 40},         {Qt::Key_Insert, 45},         {Qt::Key_Delete, 46},
  };
  for (auto [qt, code] : kKeys)
    if (qt == qt_key) return code;
  return 0;
}

int ModelShift(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? kShiftMask : 0) | (m & Qt::ControlModifier ? kCtrlMask : 0) |
         (m & Qt::AltModifier ? kAltMask : 0);
}

// The text box's (or editable combo box's) editor widget that Qt types into, or null.
static QWidget* EditorOf(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
  return w;
}

QString EditorText(QWidget* w) {
  w = EditorOf(w);
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) return edit->toPlainText();
  return {};
}

void QtView::Impl::Insert(Control& c, const QString& text) {
  QtEditing editing(*this);  // the text has passed KeyPress
  QWidget* w = EditorOf(widgets[&c]);
  if (auto* line = qobject_cast<QLineEdit*>(w)) line->insert(text);
  else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) edit->insertPlainText(text);
}

bool QtView::Impl::RoomFor(Control& c, qsizetype added) {
  if (c.kind() != Kind::kTextBox || !static_cast<TextBox&>(c).max_length()) return true;
  QWidget* w = widgets[&c];
  qsizetype now = 0, selected = 0;
  if (auto* line = qobject_cast<QLineEdit*>(w)) {
    now = ModelLength(line->text());
    selected = ModelLength(line->selectedText());
  } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
    now = ModelLength(edit->toPlainText());
    selected = ModelLength(edit->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n')));
  }
  return now - selected + added <= static_cast<qsizetype>(static_cast<TextBox&>(c).max_length());
}

void QtView::Impl::Pushed(Control& c) {
  QWidget* w = widgets[&c];
  QString text = EditorText(w);
  // A multi-line box's line ends as its text has them (code may have set bare ones), else as typed.
  if (qobject_cast<QPlainTextEdit*>(w) && !BareLineEnds(static_cast<TextBox&>(c).text()))
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  std::string latin1 = text.toLatin1().toStdString();
  Person(&c, [&c, &latin1] {
    App::Scope scope(c.form().app());
    if (c.kind() == Kind::kTextBox) static_cast<TextBox&>(c).SetText(latin1);
    else static_cast<ComboBox&>(c).EditText(latin1);
  });
}

// Pastes the clipboard at the caret: each character passes KeyPress as if typed (a line end as
// Enter, and only in a multi-line box), within MaxLength.
void QtView::Impl::Paste(Control& c) {
  bool multi = c.kind() == Kind::kTextBox && static_cast<TextBox&>(c).multi_line();
  QString clip = QApplication::clipboard()->text();
  clip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (!multi) clip = clip.section(QLatin1Char('\n'), 0, 0);
  Form& form = c.form();
  QString accepted;
  for (QChar ch : clip) {
    char16_t u = ch.unicode();
    if (u > 0xff || (u < 0x20 && u != '\n' && u != '\t')) continue;
    int ascii = u == '\n' ? kKeyReturn : u;
    c.RaiseKeyPress(ascii);
    if (!form.AcceptsInput() || form.focused() != &c) return;
    if (ascii == kKeyReturn && multi) accepted += QLatin1Char('\n');
    else if (ascii >= 0x20 && ascii <= 0xff && ascii != 0x7f) accepted += QChar(static_cast<char16_t>(ascii));
  }
  while (!accepted.isEmpty() && !RoomFor(c, ModelLength(accepted))) accepted.chop(1);
  if (!accepted.isEmpty()) Insert(c, accepted);
}

bool QtView::Impl::TextKey(Control& c, QKeyEvent* key) {
  Form& form = c.form();
  bool is_box = c.kind() == Kind::kTextBox;
  bool multi = is_box && static_cast<TextBox&>(c).multi_line();
  bool editable = is_box ? !static_cast<TextBox&>(c).locked() : static_cast<ComboBox&>(c).editable();
  int code = ModelKeyCode(key->key());
  int shift = ModelShift(key->modifiers());
  int ascii = TypedChar(key);
  bool ctrl_or_alt = shift & (kCtrlMask | kAltMask);
  bool caret = Matches(key, kCaretKeys);
  bool edit = editable && (Matches(key, kEditKeys) || key->matches(QKeySequence::Paste));
  bool typed = editable && !ctrl_or_alt && ascii && ascii != kKeyEscape && (ascii != kKeyReturn || multi);
  if (!caret && !edit && !typed) {
    // Tab, access keys, Enter, Escape, function keys: the model's own handling.
    if (code == 0) code = ascii;
    if (code == 0) return true;
    if (key->key() == Qt::Key_Backtab) shift |= kShiftMask;
    person::PressKey(form, code, shift, ascii);
    return true;
  }
  App::Scope scope(form.app());
  if (code == 0) code = ascii;
  form.RaiseKeyDown(code, shift);
  if (code == 0 || !form.AcceptsInput() || form.focused() != &c) return true;
  if (caret) return false;  // Qt moves the caret or copies
  if (key->matches(QKeySequence::Paste)) {
    Paste(c);
    return true;
  }
  if (edit) return false;  // Qt edits; the change reaches the model through Pushed
  int original = ascii;
  c.RaiseKeyPress(ascii);
  if (ascii == 0 || !form.AcceptsInput() || form.focused() != &c) return true;
  if (ascii == kKeyBack) {
    if (original == kKeyBack) return false;  // Qt removes before the caret or the selection
    QtEditing editing(*this);
    if (auto* line = qobject_cast<QLineEdit*>(EditorOf(widgets[&c]))) line->backspace();
    else if (auto* edit_box = qobject_cast<QPlainTextEdit*>(EditorOf(widgets[&c]))) edit_box->textCursor().deletePreviousChar();
    return true;
  }
  if (ascii == kKeyReturn && !multi) return true;
  if (ascii < 0x20 && ascii != kKeyReturn) return true;
  QString ch = ascii == kKeyReturn ? QStringLiteral("\n") : QString(QChar(static_cast<char16_t>(ascii)));
  if (!RoomFor(c, ModelLength(ch))) return true;
  if (ascii == original && ascii != kKeyReturn) return false;  // Qt types it at the caret
  Insert(c, ch);
  return true;
}

bool QtView::Impl::ItemKey(Control& c, QKeyEvent* key) {
  Kind kind = c.kind();
  if (kind != Kind::kComboBox && kind != Kind::kListBox && kind != Kind::kTabStrip && kind != Kind::kOptionButton)
    return false;
  Form& form = c.form();
  int code = ModelKeyCode(key->key());
  int shift = ModelShift(key->modifiers());
  int qt = key->key();
  bool alt_down = (shift & kAltMask) && (qt == Qt::Key_Down || qt == Qt::Key_Up);
  // An editable combo box's line keeps Left, Right, Home and End for its caret.
  bool line = kind == Kind::kComboBox && static_cast<ComboBox&>(c).editable();
  bool nav = !(shift & (kCtrlMask | kAltMask)) &&
             (qt == Qt::Key_Up || qt == Qt::Key_Down || qt == Qt::Key_PageUp || qt == Qt::Key_PageDown ||
              (!line && (qt == Qt::Key_Left || qt == Qt::Key_Right || qt == Qt::Key_Home || qt == Qt::Key_End)));
  bool space = c.kind() == Kind::kListBox && qt == Qt::Key_Space && !(shift & (kCtrlMask | kAltMask));
  if (!nav && !alt_down && !space && !(c.kind() == Kind::kComboBox && qt == Qt::Key_F4)) return false;
  App::Scope scope(form.app());
  form.RaiseKeyDown(code, shift);
  if (code == 0 || !form.AcceptsInput() || form.focused() != &c) return true;
  QWidget* w = widgets[&c];
  switch (c.kind()) {
    case Kind::kComboBox: {
      auto* combo = static_cast<QComboBox*>(w);
      if (alt_down || qt == Qt::Key_F4) {
        combo->showPopup();
        return true;
      }
      int count = combo->count(), at = combo->currentIndex();
      int next = qt == Qt::Key_Home ? 0 : qt == Qt::Key_End ? count - 1
                 : (qt == Qt::Key_Up || qt == Qt::Key_Left || qt == Qt::Key_PageUp) ? at - 1 : at + 1;
      if (next >= 0 && next < count && next != at)
        Person(&c, [&c, next] { person::Choose(static_cast<ComboBox&>(c), next); });
      return true;
    }
    case Kind::kListBox: {
      auto& list = static_cast<ListBox&>(c);
      auto* widget = static_cast<QListWidget*>(w);
      int count = list.ListCount(), at = widget->currentRow();
      if (count == 0) return true;
      if (space) {
        if (at < 0) at = 0;
        widget->setCurrentRow(at, QItemSelectionModel::NoUpdate);
        Person(&c, [&list, at] { person::Select(list, at, list.multi_select() ? !list.Selected(at) : true); });
        return true;
      }
      int page = std::max(1, widget->viewport()->height() / std::max(1, widget->sizeHintForRow(0)) - 1);
      int next = qt == Qt::Key_Home ? 0 : qt == Qt::Key_End ? count - 1
                 : qt == Qt::Key_PageUp ? at - page : qt == Qt::Key_PageDown ? at + page
                 : (qt == Qt::Key_Up || qt == Qt::Key_Left) ? at - 1 : at + 1;
      next = std::clamp(next, 0, count - 1);
      widget->setCurrentRow(next, QItemSelectionModel::NoUpdate);
      // A single-select list's selection follows the arrows; a multi-select one's waits for Space.
      if (!list.multi_select() && !list.Selected(next))
        Person(&c, [&list, next] { person::Select(list, next, true); });
      else
        Sync(c);
      return true;
    }
    case Kind::kTabStrip: {
      auto& tabs = static_cast<TabStrip&>(c);
      if (qt != Qt::Key_Left && qt != Qt::Key_Right) return true;
      int n = tabs.selected() + (qt == Qt::Key_Left ? -1 : 1);
      if (n < 1 || n > tabs.TabCount()) return true;  // no wrapping past the first or last tab
      Person(&c, [&tabs, n] { person::SelectTab(tabs, n); });
      return true;
    }
    case Kind::kOptionButton: {
      // Arrows move to the next option of the same group (container) and choose it.
      std::vector<Control*> group;
      for (Control* other : form.TabOrder())
        if (other->kind() == Kind::kOptionButton && other->container() == c.container()) group.push_back(other);
      auto it = std::find(group.begin(), group.end(), &c);
      if (it == group.end() || group.size() < 2) return true;
      size_t at = static_cast<size_t>(it - group.begin()), n = group.size();
      bool back = qt == Qt::Key_Up || qt == Qt::Key_Left || qt == Qt::Key_Home || qt == Qt::Key_PageUp;
      Control* target = group[back ? (at + n - 1) % n : (at + 1) % n];
      Person(target, [target] { person::Click(*target); });
      return true;
    }
    default:
      return true;
  }
}

bool QtView::Impl::Key(Control* control, Form& form, QKeyEvent* key) {
  // A key reaches the widget with Qt's focus: that control is the model's focus too.
  if (control && form.focused() != control && HoldsQtFocus(*control)) FocusFromQt(*control);
  if (control && ItemKey(*control, key)) return true;
  if (control && (control->kind() == Kind::kTextBox ||
                  (control->kind() == Kind::kComboBox && static_cast<ComboBox*>(control)->editable())))
    return TextKey(*control, key);
  int ascii = TypedChar(key);
  int code = ModelKeyCode(key->key());
  if (code == 0) code = ascii;  // a Latin-1 key beyond ASCII: its character
  if (code == 0) return true;
  int shift = ModelShift(key->modifiers());
  if (key->key() == Qt::Key_Backtab) shift |= kShiftMask;
  person::PressKey(form, code, shift, ascii);
  return true;
}

}  // namespace tessary::forms
