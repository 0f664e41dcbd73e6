// How long Gorlan's real window (Qt, offscreen) goes without answering while the wizard waits for a
// card or a server. A probe thread posts a queued call to the window's thread every 50 ms, as the
// desktop's alive check and a screen reader ask, and notes how long each took to run; the longest
// of those posted during a road is its figure. Goal: under 200 ms.
//
// Roads: (a) the express send to a healthy simulated card; (b) the express send to a card that goes
// silent after the packet-mode login (its every later frame is dropped; the send is not continued);
// (c) an FTP transfer to an address where nothing answers. The serial waits run 5 times faster, on
// the card too; the window's own waits and the pings keep their lengths. Road (c) needs root: it runs
// in a network namespace of its own, the address behind an interface that swallows every packet.
// Message boxes are answered by the probe as soon as it sees them ("No" where it is offered).
//
// With --inline the calls that wait run on the window's thread, for comparison.
#include <sched.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/binding.h"
#include "app/gorlan.h"
#include "card_process.h"
#include "forms/config_form.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "forms/progress_form.h"
#include "tessary/forms_qt.h"

namespace {

namespace fs = std::filesystem;
using namespace tessary;
using Steady = std::chrono::steady_clock;

constexpr double kGoalMs = 200;
constexpr auto kProbeEvery = std::chrono::milliseconds(50);
constexpr int kTimeScale = 5;
constexpr const char* kDeadAddress = "10.89.0.2";

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "wizard_answer_bench: %s\n", message.c_str());
  std::exit(1);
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

  void Next(int page) {
    forms::person::Click(f().Get<forms::CommandButton>("NextButton"));
    if (f().state.CurrentPage != page) {
      Fail("Next reached page " + std::to_string(f().state.CurrentPage) + ", not " + std::to_string(page));
    }
  }
  // Welcome, Installation Options (Express), configuration type "Locally", the network page, the
  // serial page.
  void ExpressToSerialPage() {
    Next(21);
    Next(24);
    Next(3);
    forms::person::Type(f().Get<forms::TextBox>("IPText"), "10.20.30.40");
    forms::person::Type(f().Get<forms::TextBox>("MaskText"), "255.255.255.0");
    forms::person::Type(f().Get<forms::TextBox>("GatewayText"), "10.20.30.1");
    Next(17);
  }
  std::string ProgressText() { return progress().Get<forms::Label>("lblProgressState").caption(); }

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

// A network of this process's own: the dead address sits behind one end of a veth pair whose other
// end has no address, so every packet to it is dropped without a word (its link address is fixed,
// so no ARP failure is reported either). Must run before any thread starts (threads keep the network they began in).
std::string MakeDeadNetwork() {
  if (geteuid() != 0) return "not root: no network namespace can be made";
  if (access("/usr/sbin/ip", X_OK) != 0) return "no /usr/sbin/ip";
  if (unshare(CLONE_NEWNET) != 0) return std::string("unshare: ") + std::strerror(errno);
  if (!Ip("link set lo up") || !Ip("link add tdead type veth peer name tdrop") ||
      !Ip("addr add 10.89.0.1/24 dev tdead") || !Ip("link set tdead up") || !Ip("link set tdrop up") ||
      !Ip(std::string("neigh add ") + kDeadAddress + " lladdr 02:00:00:00:00:02 dev tdead nud permanent"))
    return "the interface to the dead address could not be made";
  return "";
}

Road DeadAddressTransfer(Probe& probe, bool inline_calls, const std::string& network_problem,
                         const fs::path& start) {
  Road road;
  road.name = "(c) FTP transfer to an address where nothing answers";
  if (!network_problem.empty()) {
    road.skipped = network_problem;
    return road;
  }
  const fs::path file = start / "site.cfg";
  std::ofstream(file, std::ios::binary) << std::string(64 * 1024, 'x');
  Session s(inline_calls);
  wizard::ConfigForm& f = s.f();
  f.Get<forms::ListBox>("lstSendFtpIp").AddItem(kDeadAddress);
  f.Get<forms::TextBox>("sendPort", 1).SetText("21");
  f.Get<forms::TextBox>("sendUsername", 1).SetText("rvt");
  f.Get<forms::TextBox>("sendPassword", 1).SetText("rvt");
  f.PageFrame(19).SetTag(file.string());
  Measure(probe, road, [&f] {
    wizard::FinishTransferPage(f);
    const std::string log = f.Get<forms::TextBox>("txtResponse").text();
    const size_t line = log.rfind("\r\n");
    return line == std::string::npos ? log : log.substr(line + 2);
  });
  return road;
}

void Report(const Road& road) {
  if (!road.skipped.empty()) {
    std::printf("%s: skipped (%s)\n", road.name, road.skipped.c_str());
    return;
  }
  const Probe::Figure& r = road.figure;
  std::printf("%s: %.1f s, ended with \"%s\"\n", road.name, road.seconds, road.outcome.c_str());
  for (const std::string& box : road.boxes) std::printf("  a message box came up: \"%s\"\n", box.c_str());
  std::printf("  %d questions, %d answered after more than 0.5 s; longest time the window did not answer "
              "%.0f ms (goal: under %.0f ms) %s\n",
              r.probes, r.late, r.longest_ms, kGoalMs, r.longest_ms < kGoalMs && r.probes > 0 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  const bool inline_calls = argc > 1 && std::strcmp(argv[1], "--inline") == 0;
  const std::string network_problem = MakeDeadNetwork();
  const fs::path bin = wizard::ProgramFolder();
  const fs::path dir = fs::temp_directory_path() / ("wizard-answer-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Support");
  fs::copy_file(bin / "Support" / "defaults.ini", dir / "Support" / "defaults.ini");
  if (chdir(dir.c_str()) != 0) Fail("cannot enter the start directory");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("TESSARY_OPENER", "/bin/true", 1);  // no browser is started
  setenv("TESSARY_SERIAL_TIME_SCALE", std::to_string(kTimeScale).c_str(), 1);

  const std::string scale = std::to_string(kTimeScale);
  std::string silent_frames;
  for (int frame = 2; frame <= 400; ++frame) silent_frames += (frame > 2 ? "," : "") + std::to_string(frame);
  simcard::CardProcess healthy({"--time-scale", scale});
  simcard::CardProcess silent({"--time-scale", scale, "--drop", silent_frames});
  if (healthy.path().empty() || silent.path().empty()) Fail("the simulated card did not start");

  static int qt_argc = 1;
  static char qt_name[] = "gorlan";
  static char* qt_argv[] = {qt_name, nullptr};
  QApplication qt(qt_argc, qt_argv);
  std::vector<Road> roads;
  {
    Probe probe;
    roads.push_back(ExpressSend(probe, inline_calls, "(a) express serial send to a healthy card", healthy.path()));
    roads.push_back(ExpressSend(probe, inline_calls, "(b) express serial send to a card that goes silent",
                                silent.path()));
    roads.push_back(DeadAddressTransfer(probe, inline_calls, network_problem, dir));
    probe.Stop();
  }
  if (inline_calls) std::printf("(calls that wait run on the window's thread)\n");
  for (const Road& road : roads) Report(road);
  fs::remove_all(dir);
  return 0;
}
