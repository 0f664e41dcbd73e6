// Values Qt changes in a widget by itself: a click's new state, the wheel, completion, an input
// method, an assistive tool's action or text. Each change reaches the model as the person's input
// (Click, an edit with its KeyPress checks, Choose, Select, SelectTab), or the widget shows the
// model's value again. The view's own updates come with the widget's signals blocked and never
// arrive here.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <utility>

#include "view_impl.h"

namespace tessary::forms {

namespace {

// A button pressed during a blocking call: an assistive tool's press clicks it a moment later,
// perhaps after the call has ended, and that click is dropped like the rest of the call's input.
constexpr char kStalePress[] = "tessaryStalePress";

}  // namespace

void QtView::Impl::MarkPress(QAbstractButton* button) {
  if (blocking) button->setProperty(kStalePress, true);
}

bool QtView::Impl::TakeStalePress(QAbstractButton* button) {
  if (!button->property(kStalePress).toBool()) return false;
  button->setProperty(kStalePress, false);
  return true;
}

void QtView::Impl::TextChanged(Control& c) {
  auto it = widgets.find(&c);
  if (it == widgets.end() || !it->second) return;
  QWidget* w = it->second;
  const bool is_box = c.kind() == Kind::kTextBox;
  const bool multi = is_box && static_cast<TextBox&>(c).multi_line();
  const std::string& model = is_box ? static_cast<TextBox&>(c).text() : static_cast<ComboBox&>(c).text();
  QString held = Latin1(model);  // as the widget would show it: one "\n" a line end
  if (multi) held.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QString now = EditorText(w);
  if (now == held) return;
  struct Signalled {
    QPointer<QWidget>& slot;
    QPointer<QWidget> before;
    Signalled(QPointer<QWidget>& s, QWidget* w) : slot(s), before(s) { slot = w; }
    ~Signalled() { slot = before; }
  } signalled(text_signal, w);
  if (qt_editing > 0) {
    // Qt's editing of a key that has passed the model's key checks (typed, deleted, undone), and
    // what the box's completion fills in meanwhile: the text as it now stands is the Change.
    // (A handler's message box runs its own loop: nothing there is this key's.)
    int editing = std::exchange(qt_editing, 0);
    Pushed(c);
    qt_editing = editing;
    return;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    int at = combo->currentIndex();
    // An item being chosen shows its text first; its choice (Click) follows, without a Change.
    if (at >= 0 && at != static_cast<ComboBox&>(c).list_index() && now == combo->itemText(at)) return;
  }
  // Text that came without keys (an assistive tool, an input method, a paste): what it removed and
  // inserted goes to the model as the person's edit, each character through KeyPress.
  qsizetype prefix = 0;
  while (prefix < held.size() && prefix < now.size() && held[prefix] == now[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < held.size() - prefix && suffix < now.size() - prefix &&
         held[held.size() - 1 - suffix] == now[now.size() - 1 - suffix])
    ++suffix;
  const QString removed = held.mid(prefix, held.size() - prefix - suffix);
  const QString inserted = now.mid(prefix, now.size() - prefix - suffix);
  // Positions in the model's text: a line end of a multi-line box is two characters there.
  const bool crlf = multi && !BareLineEnds(model);
  size_t at = static_cast<size_t>(prefix + (crlf ? held.left(prefix).count(QLatin1Char('\n')) : 0));
  size_t gone = static_cast<size_t>(removed.size() + (crlf ? removed.count(QLatin1Char('\n')) : 0));
  std::string latin1;
  for (QChar ch : inserted)
    if (ch.unicode() <= 0xff) latin1.push_back(static_cast<char>(ch.unicode()));  // Latin-1 only
  Person(&c, [&c, at, gone, &latin1] { person::Edit(c, at, gone, latin1); });
}

void QtView::Impl::ButtonChanged(Control& c) {
  auto it = widgets.find(&c);
  if (it == widgets.end() || !it->second) return;
  auto* button = static_cast<QAbstractButton*>(it->second.data());
  bool same;
  if (auto* box = qobject_cast<QCheckBox*>(button)) {
    int v = static_cast<CheckBox&>(c).value();
    Qt::CheckState held = v == CheckBox::kChecked ? Qt::Checked : v == CheckBox::kGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
    same = box->checkState() == held;
  } else {
    same = button->isChecked() == static_cast<OptionButton&>(c).value();
  }
  if (same) return;
  if (TakeStalePress(button)) {
    Sync(c);
    return;
  }
  Person(&c, [&c] { person::Click(c); });
}

void QtView::Impl::Chosen(Control& c, int item) {
  auto& combo = static_cast<ComboBox&>(c);
  if (item < 0 || item == combo.list_index()) {
    Sync(c);  // Qt cleared its choice, or it is the model's already
    return;
  }
  Person(&c, [&combo, item] { person::Choose(combo, item); });
}

void QtView::Impl::ListChanged(Control& c) {
  auto it = widgets.find(&c);
  if (it == widgets.end() || !it->second) return;
  auto& list = static_cast<ListBox&>(c);
  auto* widget = static_cast<QListWidget*>(it->second.data());
  // Selections first: in a single-select list the model's own choice then clears the old item.
  std::vector<std::pair<int, bool>> changes;
  for (bool on : {true, false})
    for (int i = 0; i < std::min(widget->count(), list.ListCount()); ++i)
      if (widget->item(i)->isSelected() == on && list.Selected(i) != on) changes.emplace_back(i, on);
  if (changes.empty()) return;
  Form* form = &c.form();
  Person(&c, [this, &c, &list, form, &changes] {
    for (auto [i, on] : changes) {
      // A Click handler may have unloaded the form or emptied the list meanwhile.
      if (!form->loaded() || !widgets.count(&c) || i >= list.ListCount()) return;
      if (list.Selected(i) != on) person::Select(list, i, on);
    }
  });
}

void QtView::Impl::TabChanged(Control& c, int index) {
  auto& tabs = static_cast<TabStrip&>(c);
  if (index < 0 || index + 1 == tabs.selected()) {
    Sync(c);
    return;
  }
  Person(&c, [&tabs, index] { person::SelectTab(tabs, index + 1); });
}

}  // namespace tessary::forms
