// Host side of the Qt view: the loop on Qt's event loop, the monotonic clock, Qt's message boxes,
// file and print dialogs, and printing.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTimer>
#include <climits>

#include "view_impl.h"

namespace tessary::forms {

namespace {

// Counts a box or dialog while it is open.
struct Open {
  // Raising the count here and lowering it in the destructor keeps impl.boxes balanced on every
  // path out of the function that opened the box, including each early return after exec.
  explicit Open(QtView::Impl& impl) : impl_(impl) { ++impl_.boxes; }
  ~Open() { --impl_.boxes; }
  QtView::Impl& impl_;
};

// A filter as Qt's dialog shows and reads it: the description, then its patterns in brackets,
// unless the description already ends with exactly those ("INI Files (*.ini)").
QString FilterText(const std::string& description, const std::string& pattern) {
  QString text = QString::fromLatin1(description.c_str()).trimmed();
  QString patterns = QString::fromLatin1(pattern.c_str()).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
  // The last "(" must be closed by the final character. For "INI Files (*.ini)" with pattern
  // "*.ini", the bracketed text "*.ini" equals the patterns and the description is kept; with
  // description "Text" and pattern "*.txt;*.log" the result is "Text (*.txt *.log)".
  qsizetype open = text.lastIndexOf(QLatin1Char('('));
  if (open >= 0 && text.endsWith(QLatin1Char(')'))) {
    QString held = text.mid(open + 1, text.size() - open - 2).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
    if (held == patterns) return text;
  }
  return text + " (" + patterns + ")";
}

}  // namespace

void QtView::Impl::FreeDying() {
  // Windows are never deleted while the app is inside a handler; they wait in dying for a later
  // Pump.
  if (app.InHandler() || dying.empty()) return;
  // Iterating a moved-out local list lets a deletion add to dying without disturbing this loop.
  // The clear() leaves the member in a known empty state after the move.
  auto windows_to_free = std::move(dying);
  dying.clear();
  // A QPointer reads null once its widget is gone, so windows already deleted elsewhere are
  // skipped.
  for (auto& win : windows_to_free)
    if (win) delete win.data();
}

QtView::Impl::~Impl() {
  for (auto& [form, win] : windows)
    if (win) delete win.data();
  for (auto& win : dying)
    if (win) delete win.data();  // their windows refer to this view: none may outlive it
}

// Prefers Qt's active window, then the first visible form window in the map's order; null leaves a
// box or dialog without a parent.
QWidget* QtView::Impl::ParentWindow() const {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (auto& [form, win] : windows)
    if (win && win->isVisible()) return win.data();
  return nullptr;
}

QtView::QtView(App& app) : impl_(std::make_unique<Impl>(app)) {
  PrepareMedia();
  // NowMs counts milliseconds from this start, so model times are relative to the view's
  // construction.
  impl_->clock.start();
  app.SetHost(this);
  app.AddObserver(this);
}

QtView::~QtView() {
  impl_->app.RemoveObserver(this);
  // The host is cleared only if it is still this view, so a host set later is left in place.
  if (impl_->app.host() == this) impl_->app.SetHost(nullptr);
}

int64_t QtView::NowMs() { return impl_->clock.elapsed(); }

// Windows waiting in dying are freed first. If the wake time has already passed, pending events
// run without waiting.
void QtView::Pump(int64_t wake_ms) {
  impl_->FreeDying();
  int64_t now = NowMs();
  if (wake_ms <= now) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  // Sleeps in Qt's loop until an event comes or the model's next timer is due.
  QTimer waker;
  waker.setSingleShot(true);
  // INT64_MAX means no timer is due: the wait lasts until some event arrives. Otherwise the delay
  // is capped at INT_MAX because QTimer takes an int; a wake 50 ms ahead starts a 50 ms timer
  // whose timeout ends the wait.
  if (wake_ms != INT64_MAX) {
    waker.start(static_cast<int>(std::min<int64_t>(wake_ms - now, INT_MAX)));
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

Answer QtView::ShowBox(const Box& box) {
  // Indexed by box.icon, so this order has to follow the Icon enum's order.
  static const QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Warning, QMessageBox::Information,
                                             QMessageBox::Question, QMessageBox::Critical};
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton escape;
  switch (box.buttons) {
    case Buttons::kOk: buttons = QMessageBox::Ok; escape = QMessageBox::Ok; break;
    case Buttons::kOkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    case Buttons::kYesNo: buttons = QMessageBox::Yes | QMessageBox::No; escape = QMessageBox::No; break;
    // Any other Buttons value gets Yes, No and Cancel.
    default:
      buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
  }
  Open open(*impl_);
  QMessageBox dialog(kIcons[static_cast<int>(box.icon)], QString::fromLatin1(box.title.c_str()),
                     QString::fromLatin1(box.text.c_str()), buttons, impl_->ParentWindow());
  dialog.setTextFormat(Qt::PlainText);
  dialog.setEscapeButton(escape);
  switch (dialog.exec()) {
    case QMessageBox::Ok: return Answer::kOk;
    case QMessageBox::Yes: return Answer::kYes;
    case QMessageBox::No: return Answer::kNo;
    case QMessageBox::Cancel: return Answer::kCancel;
    // A result matching no button is answered as that box's escape button would be.
    default: return box.buttons == Buttons::kOk ? Answer::kOk : box.buttons == Buttons::kYesNo ? Answer::kNo : Answer::kCancel;
  }
}

bool QtView::ShowFileDialog(FileRequest& request) {
  bool save = request.kind == DialogKind::kSave;
  Open open(*impl_);
  QFileDialog dialog(impl_->ParentWindow(), QString::fromLatin1(request.title.c_str()));
  // Qt's own dialog is used rather than the platform's native one.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save && !(request.flags & kFlagOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (const auto& [description, pattern] : request.filters)
    filters << FilterText(description, pattern);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filter_index is 1-based; a value outside the list leaves Qt's default filter selected.
    if (request.filter_index >= 1 && request.filter_index <= filters.size())
      dialog.selectNameFilter(filters[request.filter_index - 1]);
  }
  if (!request.default_ext.empty()) dialog.setDefaultSuffix(QString::fromLatin1(request.default_ext.c_str()));
  if (!request.file.empty()) dialog.selectFile(FromPath(request.file));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // The chosen name is stored in the local 8-bit file name encoding.
  request.file = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
  int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
  // If the chosen filter is not in the list, the caller's filter_index is kept.
  if (index >= 0) request.filter_index = index + 1;
  return true;
}

QPrinter& QtView::printer() {
  // Created once, on first use, and shared, so choices made in the printer dialog apply to
  // PrintDocument.
  if (!impl_->printer) impl_->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *impl_->printer;
}

bool QtView::ShowPrinterDialog() {
  Open open(*impl_);
  QPrintDialog dialog(&printer(), impl_->ParentWindow());
  return dialog.exec() == QDialog::Accepted;
}

bool QtView::PrintDocument(const std::string& text) {
  QPrinter& p = printer();
  // An invalid printer prints nothing and reports failure.
  if (!p.isValid()) return false;
  QTextDocument doc;
  doc.setPlainText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  doc.print(&p);
  return p.printerState() != QPrinter::Error && p.printerState() != QPrinter::Aborted;
}

void QtView::Beep() { QApplication::beep(); }

void QtView::Wake() {
  // An empty call queued to the loop's thread ends a Pump's wait for more events.
  if (QCoreApplication* core = QCoreApplication::instance())
    QMetaObject::invokeMethod(core, [] {}, Qt::QueuedConnection);
}

void QtView::FormLoaded(Form& form) { impl_->Loaded(form); }
void QtView::FormUnloading(Form& form) { impl_->Unloading(form); }
void QtView::FormChanged(Form& form, Prop prop) { impl_->SyncForm(form, prop); }

void QtView::ControlChanged(Control& control, Prop prop) {
  // A play-state change of an Audio control also starts its sound before the widget is synced.
  if (control.kind() == Kind::kAudio && prop == Prop::kPlayState) impl_->Sound(static_cast<Audio&>(control));
  impl_->Sync(control);
  if (prop == Prop::kCaption && control.kind() == Kind::kLabel) impl_->NameNext(control);
  if (prop == Prop::kRefresh)
    if (QWidget* w = WidgetOf(control); w && w->isVisible()) w->repaint();
}

QWidget* QtView::WindowOf(const Form& form) const {
  auto it = impl_->windows.find(&form);
  // Null both for a form with no window entry and for a window already deleted.
  return it == impl_->windows.end() ? nullptr : it->second.data();
}

QWidget* QtView::WidgetOf(const Control& control) const {
  auto it = impl_->widgets.find(&control);
  return it == impl_->widgets.end() ? nullptr : it->second.data();
}

bool QtView::SaveScreenshot(const Form& form, const std::string& path) const {
  QWidget* win = WindowOf(form);
  // The window is rendered to a pixmap and written as PNG whatever the path's extension; false if
  // there is no window or the save fails.
  return win && win->grab().save(FromPath(path), "PNG");
}

}  // namespace tessary::forms
