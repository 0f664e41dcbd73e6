// How long Gorlan's real window (Qt, offscreen) goes without answering while the wizard waits for a
// card or a server. A probe thread posts a queued call to the window's thread every 50 ms, as the
// desktop's alive check and a screen reader ask, and notes how long each took to run; the longest
// of those posted during a road is its figure. Goal: under 200 ms.
//
// Roads: (a) the express send to a healthy simulated card; (b) the express send to a card that goes
// silent after the packet-mode login (its every later frame is dropped; the send is not continued);
// (c) an FTP transfer to an address where nothing answers; (d) the custom road's read of the local
// card (healthy); (e) an FTP transfer to a list: a live card, the dead address, and a card whose
// last reply (the store confirmed) comes 10 s late, not 40 s, as the FTP client gives up after 15 s;
// (f) the BOOTP answer dialog's Finish for an unconfigured card (a scapy BOOTP client), which pings
// the new address and the gateway, then replies. The serial waits run 5 times faster, on the card
// too; the window's own waits and the pings keep their lengths. Roads (c), (e) and (f) need root:
// the program runs in a network namespace of its own (the BOOTP test bed's server side), the dead
// address behind an interface that swallows every packet, the FTP cards on loopback
// (card_ftp_servers.py), the BOOTP card (card_peer.py) in the test bed's client namespace.
// Message boxes are answered by the probe as soon as it sees them ("No" where it is offered).
//
// With --inline the calls that wait run on the window's thread, for comparison.
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/binding.h"
#include "app/gorlan.h"
#include "card_process.h"
#include "forms/bootp_config_form.h"
#include "forms/config_form.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "forms/progress_form.h"
#include "tessary/forms_qt.h"
#include "wizard_pages.h"

#define TARNWELL_CLIENT_SCRIPT TESSARY_SOURCE_DIR "/libraries/bootp/tests/bootp_client.py"
#include "testbed.cpp"

namespace {

namespace fs = std::filesystem;
using namespace tessary;
using Steady = std::chrono::steady_clock;

constexpr double kGoalMs = 200;
constexpr auto kProbeEvery = std::chrono::milliseconds(50);
constexpr int kTimeScale = 5;
constexpr const char* kDeadAddress = "10.89.0.2";
constexpr int kFtpPort = 5021;
constexpr const char* kLiveCard = "127.0.0.11";
constexpr const char* kLateCard = "127.0.0.13";
constexpr char kBootpCard[] = "02:5a:3c:00:15:01";
constexpr const char* kBootpAnswer = "10.77.1.5";

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The error output of the peers the roads talk to (the FTP cards, the BOOTP card): their servers log
// every start and session there, so it goes to files, shown only when the benchmark goes wrong.
std::vector<fs::path> peer_logs;

void ShowPeerLogs() {
  std::fflush(stdout);
  for (const fs::path& log : peer_logs) {
    const std::string text = ReadAll(log);
    if (text.empty()) continue;
    std::fprintf(stderr, "--- %s:\n%s%s", log.filename().c_str(), text.c_str(), text.back() == '\n' ? "" : "\n");
  }
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "wizard_answer_bench: %s\n", message.c_str());
  ShowPeerLogs();
  std::exit(1);
}

// Qt's offscreen platform warns at every raise and size-hint change of a window that it cannot do
// them: harmless here, and so many that they bury the figures. Every other message goes on to the
// handler that was there before.
QtMessageHandler qt_handler = nullptr;

void DropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && (message == QLatin1String("This plugin does not support raise()") ||
                               message == QLatin1String("This plugin does not support propagateSizeHints()")))
    return;
  if (qt_handler != nullptr) qt_handler(type, context, message);
}

// Asks the window's thread something every 50 ms and keeps, for each question, when it was posted
// and when it ran. It also answers the message boxes it finds up.
class Probe {
 public:
  Probe() : thread_([this] { Loop(); }) {}
  ~Probe() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // The questions still queued run now, while this probe is alive.
    QCoreApplication::processEvents();
  }

  struct Figure {
    double longest_ms = 0;
    int probes = 0, late = 0;  // late: answered after more than half a second
  };
  // The questions posted in [from, to].
  Figure Between(Steady::time_point from, Steady::time_point to) {
    std::lock_guard<std::mutex> hold(lock_);
    Figure figure;
    for (const auto& [posted, ran] : samples_) {
      if (posted < from || posted > to) continue;
      const double ms = Ms(ran - posted);
      figure.longest_ms = std::max(figure.longest_ms, ms);
      ++figure.probes;
      if (ms > 500) ++figure.late;
    }
    return figure;
  }
  std::vector<std::string> TakeBoxes() {
    std::lock_guard<std::mutex> hold(lock_);
    return std::exchange(boxes_, {});
  }

 private:
  void Loop() {
    auto next = Steady::now();
    while (!stop_) {
      const Steady::time_point posted = Steady::now();
      QMetaObject::invokeMethod(qApp, [this, posted] { Answered(posted); }, Qt::QueuedConnection);
      next += kProbeEvery;
      std::this_thread::sleep_until(next);
    }
  }
  // On the window's thread.
  void Answered(Steady::time_point posted) {
    const Steady::time_point ran = Steady::now();
    {
      std::lock_guard<std::mutex> hold(lock_);
      samples_.emplace_back(posted, ran);
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible()) continue;
      {
        std::lock_guard<std::mutex> hold(lock_);
        boxes_.push_back(box->text().toStdString());
      }
      QAbstractButton* answer = box->button(QMessageBox::No);
      if (answer == nullptr) answer = box->button(QMessageBox::Ok);
      if (answer == nullptr) answer = box->buttons().value(0);
      if (answer != nullptr) answer->click();
      return;
    }
  }

  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::vector<std::pair<Steady::time_point, Steady::time_point>> samples_;
  std::vector<std::string> boxes_;
  std::thread thread_;
};

// The program as its main makes it, in its real window, with the login dialog cancelled.
class Session {
 public:
  explicit Session(bool inline_calls) {
    if (!gorlan_.Start()) Fail("the wizard did not start");
    if (inline_calls) wizard::SetBlockingApp(nullptr);
    forms::person::Click(gorlan_.login().Get<forms::CommandButton>("cmdCancel"));
  }
  ~Session() {
    for (forms::Form* form : app_.LoadedForms()) form->Unload();
  }
  wizard::ConfigForm& f() { return gorlan_.config(); }
  wizard::ProgressForm& progress() { return gorlan_.progress(); }
  wizard::Gorlan& gorlan() { return gorlan_; }

  void Next(int page) {
    if (std::string error = bench::NextTo(f(), page); !error.empty()) Fail(error);
  }
  void ExpressToSerialPage() {
    if (std::string error = bench::ExpressToSerialPage(f()); !error.empty()) Fail(error);
  }
  std::string ProgressText() { return progress().Get<forms::Label>("lblProgressState").caption(); }
  // Runs the program's loop (the model's timers tick) until `done` holds or `seconds` have passed.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    app_.RunUntil(done, app_.NowMs() + static_cast<int64_t>(seconds * 1000));
    return done();
  }

 private:
  forms::App app_{"Tessary"};
  forms::QtView view_{app_};
  wizard::Gorlan gorlan_{app_};
};

struct Road {
  const char* name = "";
  Probe::Figure figure;
  double seconds = 0;
  std::string outcome;
  std::vector<std::string> boxes;
  std::string skipped;  // why the road was not taken
  bool went_wrong = false;  // a peer did not do its part
};

// Times `action` with the probe's figure over it.
template <class Action>
void Measure(Probe& probe, Road& road, Action action) {
  probe.TakeBoxes();
  const Steady::time_point from = Steady::now();
  road.outcome = action();
  const Steady::time_point to = Steady::now();
  QCoreApplication::processEvents();  // the questions posted last are answered now
  road.seconds = Ms(to - from) / 1000;
  road.figure = probe.Between(from, to);
  road.boxes = probe.TakeBoxes();
}

void MapCom1(const std::string& device) {
  setenv("TESSARY_COM1", device.c_str(), 1);
  for (const char* other : {"TESSARY_COM2", "TESSARY_COM3", "TESSARY_COM4"}) setenv(other, "/nonexistent/port", 1);
}

// The custom road: Installation Options (Custom), "Load the Local Management Card Configuration",
// then Next from the cable page reads the card.
Road ReadLocalCard(Probe& probe, bool inline_calls, const std::string& device) {
  Road road;
  road.name = "(d) read the local card (healthy)";
  MapCom1(device);
  Session s(inline_calls);
  s.Next(21);
  s.f().Get<forms::OptionButton>("UserType", 1).SetValue(true);
  s.Next(1);
  s.f().Get<forms::OptionButton>("AdapterOption").SetValue(true);
  s.Next(2);
  Measure(probe, road, [&s] {
    forms::person::Click(s.f().Get<forms::CommandButton>("NextButton"));
    if (s.f().state.CurrentPage != 4) return "on page " + std::to_string(s.f().state.CurrentPage);
    return std::string(s.f().Get<forms::Label>("F4Label", 19).visible() ? "card read" : "the card was not read");
  });
  return road;
}

Road ExpressSend(Probe& probe, bool inline_calls, const char* name, const std::string& device) {
  Road road;
  road.name = name;
  MapCom1(device);
  Session s(inline_calls);
  s.ExpressToSerialPage();
  Measure(probe, road, [&s] {
    forms::person::Click(s.f().Get<forms::CommandButton>("FinishButton"));
    return s.ProgressText();
  });
  if (s.progress().loaded()) forms::person::Click(s.progress().Get<forms::CommandButton>("OKButton"));
  return road;
}

// Runs an ip command; false when it failed.
bool Ip(const std::string& args) { return std::system(("/usr/sbin/ip " + args + " >/dev/null 2>&1").c_str()) == 0; }

// The program's own network: the BOOTP test bed's server namespace, entered by the main thread
// before any thread starts (threads keep the network they began in), so the wizard's BOOTP server,
// pings and FTP sessions all run in it. There the dead address sits behind one end of a veth pair
// whose other end has no address, so every packet to it is dropped without a word (its link address
// is fixed, so no ARP failure is reported either); the FTP cards listen on loopback.
struct Network {
  std::string problem;  // why the roads that need it are skipped
  std::unique_ptr<tarnwell::testbed::Link> link;
  std::unique_ptr<tarnwell::testbed::Child> ftp_cards;
  fs::path folder;
};

void MakeNetwork(Network& net) {
  net.link = tarnwell::testbed::Link::create(&net.problem);
  if (!net.link) return;
  if (!net.link->enter_server()) {
    net.problem = "cannot enter the test bed's server namespace";
    return;
  }
  if (!Ip("link add tdead type veth peer name tdrop") || !Ip("addr add 10.89.0.1/24 dev tdead") ||
      !Ip("link set tdead up") || !Ip("link set tdrop up") ||
      !Ip(std::string("neigh add ") + kDeadAddress + " lladdr 02:00:00:00:00:02 dev tdead nud permanent")) {
    net.problem = "the interface to the dead address could not be made";
    return;
  }
  net.folder = net.link->dir();
  std::vector<std::string> argv = {"/usr/bin/python3", TESSARY_SOURCE_DIR "/wizard/network/card_ftp_servers.py"};
  for (const auto& [address, kind] : {std::pair{kLiveCard, "card"}, std::pair{kLateCard, "late"}}) {
    const fs::path folder = net.folder / address;
    fs::create_directories(folder);
    argv.push_back(std::string(address) + ":" + std::to_string(kFtpPort) + ":" + kind + ":" + folder.string());
  }
  const fs::path out = net.folder / "ftp-cards.out";
  peer_logs.push_back(net.folder / "ftp-cards.log");
  net.ftp_cards = std::make_unique<tarnwell::testbed::Child>(argv, out.string(), peer_logs.back().string());
  for (int i = 0; i < 100 && ReadAll(out).rfind("ready", 0) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (ReadAll(out).rfind("ready", 0) != 0) net.problem = "the FTP cards did not start";
}

// The transfer roads: each one's name and the addresses of its list, in order.
struct TransferRoad {
  const char* name;
  std::vector<const char*> addresses;
};
const TransferRoad kTransferRoads[] = {
    {"(c) FTP transfer to an address where nothing answers", {kDeadAddress}},
    {"(e) FTP transfer to a list: a live card, a dead address, a card whose last reply comes 10 s late",
     {kLiveCard, kDeadAddress, kLateCard}},
};

Road Transfer(Probe& probe, bool inline_calls, const Network& net, const TransferRoad& transfer,
              const fs::path& start) {
  Road road;
  road.name = transfer.name;
  if (!net.problem.empty()) {
    road.skipped = net.problem;
    return road;
  }
  const fs::path file = start / "site.cfg";
  std::ofstream(file, std::ios::binary) << std::string(64 * 1024, 'x');
  Session s(inline_calls);
  wizard::ConfigForm& f = s.f();
  for (const char* address : transfer.addresses) f.Get<forms::ListBox>("lstSendFtpIp").AddItem(address);
  f.Get<forms::TextBox>("sendPort", 1).SetText(std::to_string(kFtpPort));
  f.Get<forms::TextBox>("sendUsername", 1).SetText("rvt");
  f.Get<forms::TextBox>("sendPassword", 1).SetText("rvt");
  f.PageFrame(19).SetTag(file.string());
  Measure(probe, road, [&f] {
    wizard::FinishTransferPage(f);
    // The log's lines after its header, one per address.
    const std::string log = f.Get<forms::TextBox>("txtResponse").text();
    const std::string rule(66, '-');
    const size_t from = log.rfind(rule);
    std::string lines = from == std::string::npos ? log : log.substr(from + rule.size());
    while (lines.rfind("\r\n", 0) == 0) lines.erase(0, 2);
    for (size_t at; (at = lines.find("\r\n")) != std::string::npos;) lines.replace(at, 2, " | ");
    return lines;
  });
  return road;
}

// The welcome page finds the card, the answer dialog comes up; Finish with a new address is measured.
Road BootpAnswer(Probe& probe, bool inline_calls, const Network& net) {
  Road road;
  road.name = "(f) BOOTP answer: two pings, then the reply";
  if (!net.problem.empty()) {
    road.skipped = net.problem;
    return road;
  }
  Session s(inline_calls);
  if (!s.RunUntil([&s] { return s.f().state.NetworkAvailable; }, 5)) {
    road.skipped = "the wizard's BOOTP server did not come up";
    return road;
  }
  const fs::path root = net.folder / "bootp-card";
  fs::create_directories(root);
  const fs::path said = net.folder / "bootp-card.out";
  peer_logs.push_back(net.folder / "bootp-card.log");
  tarnwell::testbed::Child card(
      net.link->in_client({"/usr/bin/python3", TESSARY_SOURCE_DIR "/wizard/network/card_peer.py", "--iface",
                           net.link->client_if(), "--card", kBootpCard, "--root", root.string(), "--timeout", "60"}),
      said.string(), peer_logs.back().string());
  wizard::BootpConfig& dialog = s.gorlan().bootp_config();
  if (!card.started() || !s.RunUntil([&dialog] { return dialog.loaded() && dialog.visible(); }, 25)) {
    road.skipped = "the answer dialog did not come up: " + ReadAll(said);
    return road;
  }
  const char* fields[] = {kBootpAnswer, "255.255.0.0", tarnwell::testbed::kServerAddress};
  for (int i = 0; i < 3; ++i) {
    dialog.Get<forms::TextBox>("BootpTCPIP", i).SetText("");
    forms::person::Type(dialog.Get<forms::TextBox>("BootpTCPIP", i), fields[i]);
  }
  dialog.Get<forms::CheckBox>("chkStartBrowser").SetValue(forms::CheckBox::kUnchecked);
  Measure(probe, road, [&dialog] {
    forms::person::Click(dialog.Get<forms::CommandButton>("cmdFinish"));
    return std::string(dialog.loaded() ? "the dialog stayed" : "the dialog closed");
  });
  s.RunUntil([&said] { return ReadAll(said).find("\"assigned\"") != std::string::npos; }, 10);
  const bool assigned = ReadAll(said).find("\"assigned\": \"" + std::string(kBootpAnswer)) != std::string::npos;
  road.outcome += assigned ? ", the card took its address" : ", the card got no reply";
  road.went_wrong = !assigned;
  return road;
}

// Prints the road's figure; false when it was skipped, went wrong or missed its goal.
bool Report(const Road& road) {
  if (!road.skipped.empty()) {
    std::printf("%s: skipped (%s)\n", road.name, road.skipped.c_str());
    return false;
  }
  const Probe::Figure& r = road.figure;
  const bool met = r.longest_ms < kGoalMs && r.probes > 0;
  std::printf("%s: %.1f s, ended with \"%s\"\n", road.name, road.seconds, road.outcome.c_str());
  for (const std::string& box : road.boxes) std::printf("  a message box came up: \"%s\"\n", box.c_str());
  std::printf("  %d questions, %d answered after more than 0.5 s; longest time the window did not answer "
              "%.0f ms (goal: under %.0f ms) %s\n",
              r.probes, r.late, r.longest_ms, kGoalMs, met ? "met" : "MISSED");
  return met && !road.went_wrong;
}

}  // namespace

int main(int argc, char** argv) {
  const bool inline_calls = argc > 1 && std::strcmp(argv[1], "--inline") == 0;
  Network net;
  MakeNetwork(net);
  const fs::path bin = wizard::ProgramFolder();
  const fs::path dir = fs::temp_directory_path() / ("wizard-answer-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Support");
  fs::copy_file(bin / "Support" / "defaults.ini", dir / "Support" / "defaults.ini");
  if (chdir(dir.c_str()) != 0) Fail("cannot enter the start directory");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    // Outside a desktop session Qt warns that it has none and makes one; a private one of our own.
    fs::create_directory(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
  }
  setenv("TESSARY_OPENER", "/bin/true", 1);  // no browser is started
  setenv("TESSARY_SERIAL_TIME_SCALE", std::to_string(kTimeScale).c_str(), 1);

  const std::string scale = std::to_string(kTimeScale);
  std::string silent_frames;
  for (int frame = 2; frame <= 400; ++frame) {
    if (frame > 2) silent_frames += ',';
    silent_frames += std::to_string(frame);
  }
  simcard::CardProcess healthy({"--time-scale", scale});
  simcard::CardProcess silent({"--time-scale", scale, "--drop", silent_frames});
  // The card read by the custom road runs its application firmware: it reports a Web port.
  const fs::path records = dir / "read.records";
  std::ofstream(records) << "NetworkSetup 0 SystemIP 10.0.0.5\nNetworkSetup 0 WebPort 80\n"
                            "NetworkSetup 0 FtpServerAccessEnabled 1\n";
  simcard::CardProcess readable({"--time-scale", scale, "--records", records.string()});
  if (healthy.path().empty() || silent.path().empty() || readable.path().empty())
    Fail("the simulated card did not start");

  static int qt_argc = 1;
  static char qt_name[] = "gorlan";
  static char* qt_argv[] = {qt_name, nullptr};
  qt_handler = qInstallMessageHandler(DropOffscreenNotices);
  QApplication qt(qt_argc, qt_argv);
  std::vector<Road> roads;
  {
    Probe probe;
    // First: the program has one BOOTP server, which the first window starts and closes.
    roads.push_back(BootpAnswer(probe, inline_calls, net));
    roads.push_back(ExpressSend(probe, inline_calls, "(a) express serial send to a healthy card", healthy.path()));
    roads.push_back(ExpressSend(probe, inline_calls, "(b) express serial send to a card that goes silent",
                                silent.path()));
    roads.push_back(ReadLocalCard(probe, inline_calls, readable.path()));
    for (const TransferRoad& transfer : kTransferRoads) roads.push_back(Transfer(probe, inline_calls, net, transfer, dir));
    probe.Stop();
  }
  std::sort(roads.begin(), roads.end(), [](const Road& a, const Road& b) { return std::strcmp(a.name, b.name) < 0; });
  if (inline_calls) std::printf("(calls that wait run on the window's thread)\n");
  bool all_well = true;
  for (const Road& road : roads) all_well = Report(road) && all_well;
  if (!all_well) ShowPeerLogs();
  fs::remove_all(dir);
  return 0;
}
