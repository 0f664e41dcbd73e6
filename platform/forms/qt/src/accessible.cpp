// What a screen reader hears of the view's widgets: the accessible names of controls, and the role
// of option buttons.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

#include "view_impl.h"

namespace tessary::forms {

namespace {

// Marks the view's option buttons; Qt's own radio buttons (in its dialogs) keep Qt's interface.
constexpr char kOptionProperty[] = "tessaryOption";

// An option button as Qt would describe an exclusive radio button. The view's buttons are not
// auto-exclusive (the model keeps each group's choice), and Qt reports such a button as a check box.
class OptionAccessible : public QAccessibleWidget {
 public:
  explicit OptionAccessible(QRadioButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = button()->isChecked();
    return s;
  }
  QString text(QAccessible::Text t) const override {
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) text = button()->text().remove(QLatin1Char('&'));
    return text;
  }
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled()) names << pressAction();
    return names;
  }
  void doAction(const QString& name) override {
    // A press is the person's click: it reaches the model through the button's clicked signal.
    if (name == pressAction() && widget()->isEnabled()) button()->click();
    else QAccessibleWidget::doAction(name);
  }

 private:
  QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* Factory(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("QRadioButton") || !object || !object->property(kOptionProperty).toBool())
    return nullptr;
  return new OptionAccessible(static_cast<QRadioButton*>(object));
}

// The control right before (`step` -1) or after (+1) `c` in tab order among those with a widget.
Control* Beside(const Control& c, const std::unordered_map<const Control*, QPointer<QWidget>>& widgets, int step) {
  Control* best = nullptr;
  for (Control* other : c.form().controls()) {
    if (other == &c || !widgets.count(other)) continue;
    int distance = (other->tab_index() - c.tab_index()) * step;
    if (distance > 0 && (!best || distance < (best->tab_index() - c.tab_index()) * step)) best = other;
  }
  return best;
}

bool IsBox(Kind k) { return k == Kind::kTextBox || k == Kind::kComboBox || k == Kind::kListBox; }

}  // namespace

void MarkOption(QRadioButton* button) {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
  button->setProperty(kOptionProperty, true);
}

Control* QtView::Impl::NamedBox(const Control& label) {
  if (label.kind() != Kind::kLabel) return nullptr;
  Control* next = Beside(label, widgets, +1);
  return next && IsBox(next->kind()) && Beside(*next, widgets, -1) == &label ? next : nullptr;
}

QString QtView::Impl::AccessibleName(const Control& c) {
  QString name = WithoutAccessMark(c.caption());
  if (!name.isEmpty()) return name;
  switch (c.kind()) {
    case Kind::kTextBox:
    case Kind::kComboBox:
    case Kind::kListBox:
      // Boxes show no caption: the label right before them names them (and is their buddy).
      if (Control* label = Beside(c, widgets, -1); label && NamedBox(*label) == &c)
        return WithoutAccessMark(label->caption());
      return {};
    case Kind::kFrame:
      // A frame without a title is named by its heading: a bold label first inside it.
      for (Control* inside : c.form().controls())
        if (inside->container() == &c && widgets.count(inside))
          return inside->kind() == Kind::kLabel && inside->bold() ? WithoutAccessMark(inside->caption()) : QString();
      return {};
    case Kind::kPictureBox:
    case Kind::kImage:
      // What a person reads when pointing at it; else it is decoration.
      return Latin1(c.tool_tip());
    case Kind::kProgressBar: return QStringLiteral("Progress");
    default: return {};
  }
}

void QtView::Impl::Name(Control& c) {
  auto it = widgets.find(&c);
  if (it == widgets.end() || !it->second) return;
  QString name = AccessibleName(c);
  if (it->second->accessibleName() != name) it->second->setAccessibleName(name);
}

void QtView::Impl::NameNext(const Control& label) {
  if (Control* next = Beside(label, widgets, +1)) Name(*next);
  if (Control* frame = label.container()) Name(*frame);  // it may be the frame's heading
}

}  // namespace tessary::forms
