// The transmission window's two paths, driven headless as a person would against the simulated
// card at 38400 baud with its replies paced at the line rate: the express path (the network
// settings, read back, reboot) and the full custom send (every settings page filled, every kind
// sent and read back, reboot). Each is timed from the Finish click to its closing text, in real
// time: the forms model runs on a host whose clock is the machine's, so the window's own busy waits
// really pass.
//
// The wizard loads a measured Merrion (its own objects plus two hooks) through which a counting
// line and a measuring clock sit under the protocol. The floor is what the same bytes cannot be
// sent below: the pause after every byte written and the protocol's other fixed pauses, the read
// time-outs it sat out in silence (the port search at the wrong rates, the drains), and the waits
// the window itself asks for. The ratio of the time taken to that floor is printed beside its goal.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/binding.h"
#include "app/gorlan.h"
#include "card_process.h"
#include "forms/config_form.h"
#include "forms/login_form.h"
#include "forms/progress_form.h"
#include "link.h"
#include "tessary/serial.h"
#include "wizard_pages.h"

namespace {

namespace fs = std::filesystem;
namespace ml = merrion::link;
using namespace tessary;
using Steady = std::chrono::steady_clock;

constexpr const char* kBaud = "38400";
constexpr double kBitsPerByte = 10;  // 8N1
constexpr double kGoalRatio = 1.10;

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "wizard_transmit_bench: %s\n", message.c_str());
  std::exit(1);
}

// What one timed transmission spent, and on what.
struct Figures {
  size_t written = 0, read = 0;
  uint64_t pauses_asked_ms = 0, silence_asked_ms = 0;
  Steady::duration pauses_taken{}, silence_taken{}, reply_wait{};
  int64_t waits_asked_ms = 0;
  Steady::duration waits_taken{};
  double measured_ms = 0;
  std::vector<std::string> boxes;
  double floor_ms() const {
    return static_cast<double>(pauses_asked_ms + silence_asked_ms) + static_cast<double>(waits_asked_ms);
  }
};

// Real time for the protocol, adding up how long each pause was asked for and really took.
class MeasuringClock final : public serial::Clock {
 public:
  explicit MeasuringClock(Figures& figures) : figures_(figures) {}
  void Sleep(unsigned ms) override {
    const auto start = Steady::now();
    real_.Sleep(ms);
    figures_.pauses_taken += Steady::now() - start;
    figures_.pauses_asked_ms += ms;
  }
  int64_t NowMs() override { return real_.NowMs(); }
  int RealMs(int64_t ms) override { return real_.RealMs(ms); }

 private:
  Figures& figures_;
  serial::ScaledClock real_{1};
};

// Counts the bytes written and read and times the reads, passing everything on to the library's
// own serial line. A read that got all it asked for waited for the card; a short one sat out its
// whole time-out in silence.
class CountingLine final : public ml::Line {
 public:
  CountingLine(Figures& figures, ml::Line& serial) : figures_(figures), serial_(serial) {}
  void Write(const uint8_t* bytes, size_t count) override {
    figures_.written += count;
    serial_.Write(bytes, count);
  }
  size_t Read(uint8_t* buffer, size_t count, unsigned timeout_ms) override {
    const auto start = Steady::now();
    const size_t got = serial_.Read(buffer, count, timeout_ms);
    if (got == count) {
      figures_.reply_wait += Steady::now() - start;
    } else {
      figures_.silence_taken += Steady::now() - start;
      figures_.silence_asked_ms += timeout_ms;
    }
    figures_.read += got;
    return got;
  }
  void Pause(unsigned ms) override { serial_.Pause(ms); }

 private:
  Figures& figures_;
  ml::Line& serial_;
};

// The forms model's host with the machine's clock: a busy wait blocks until its time has really
// passed. No person is there, so every box is noted and answered as a person going on would.
class RealTimeHost final : public forms::Host {
 public:
  explicit RealTimeHost(forms::App& app) : app_(app) { app_.SetHost(this); }
  ~RealTimeHost() override {
    if (app_.host() == this) app_.SetHost(nullptr);
  }
  void Measure(Figures* figures) {
    figures_ = figures;
    timer_came_first_ = false;
  }

  int64_t NowMs() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }
  // A busy wait sleeps here until its end, or until a timer is due first: then the loop runs the
  // timer and comes back for the rest, and the time the timer took belongs to the wait too.
  void Pump(int64_t wake_ms) override {
    if (wake_ms == INT64_MAX) Fail("the wizard waits for a person who is not there");
    const auto start = Steady::now();
    const int64_t now = NowMs();
    if (figures_ != nullptr && timer_came_first_) {
      figures_->waits_asked_ms += now - last_end_ms_;
      figures_->waits_taken += start - last_end_;
    }
    timer_came_first_ = wake_ms == app_.NextTimerDue();
    if (wake_ms > now) {
      const timespec until{static_cast<time_t>(wake_ms / 1000), static_cast<long>(wake_ms % 1000) * 1000000};
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
      }
      if (figures_ != nullptr) {
        figures_->waits_asked_ms += wake_ms - now;
        figures_->waits_taken += Steady::now() - start;
      }
    }
    last_end_ = Steady::now();
    last_end_ms_ = NowMs();
  }
  forms::Answer ShowBox(const forms::Box& box) override {
    if (figures_ != nullptr) figures_->boxes.push_back(box.text);
    switch (box.buttons) {
      case forms::Buttons::kOk:
      case forms::Buttons::kOkCancel: return forms::Answer::kOk;
      default: return forms::Answer::kYes;
    }
  }
  bool ShowFileDialog(FileRequest&) override { return false; }
  bool ShowPrinterDialog() override { return false; }
  bool PrintDocument(const std::string&) override { return false; }

 private:
  forms::App& app_;
  Figures* figures_ = nullptr;
  bool timer_came_first_ = false;
  Steady::time_point last_end_{};
  int64_t last_end_ms_ = 0;
};

// The custom path's page values: every settings page.
struct Value {
  enum Kind { kText, kCombo, kCheck, kOption } kind;
  const char* name;
  int index;
  const char* value;
};
constexpr int kOne = wizard::kSingle;
const Value kCustomValues[] = {
    {Value::kText, "IPText", kOne, "10.1.2.3"},         {Value::kText, "MaskText", kOne, "255.255.0.0"},
    {Value::kText, "GatewayText", kOne, "10.1.0.1"},    {Value::kCheck, "BootpCheck", kOne, "0"},
    {Value::kCheck, "TelnetCheck", kOne, "1"},          {Value::kText, "TelnetPortText", kOne, "5023"},
    {Value::kCheck, "HttpActive", kOne, "1"},           {Value::kText, "HttpPort", kOne, "8080"},
    {Value::kText, "TftpAddress", kOne, "10.9.8.7"},    {Value::kText, "FtpAddress", kOne, "10.9.8.6"},
    {Value::kText, "FtpUsername", kOne, "ftpuser"},     {Value::kText, "FtpPassword", kOne, "ftppass"},
    {Value::kText, "Filename", kOne, "card.bin"},       {Value::kText, "sysNameText", kOne, "ups-7"},
    {Value::kText, "sysConText", kOne, "Night desk"},   {Value::kText, "sysLocText", kOne, "Cellar"},
    {Value::kCheck, "setCurDateTime", kOne, "0"},       {Value::kText, "FullDate", kOne, "02/28/2024"},
    {Value::kText, "SysTime", kOne, "13:14:15"},        {Value::kText, "AdminUsername", kOne, "chief"},
    {Value::kText, "AdminPassword", kOne, "Secret1"},   {Value::kText, "UserUsername", kOne, "keeper"},
    {Value::kText, "UserPassword", kOne, "Keeper2"},    {Value::kCombo, "LogoutTime", kOne, "8"},
    {Value::kCheck, "SNMPCheck", kOne, "1"},            {Value::kText, "accnText", 1, "first"},
    {Value::kText, "acnmsText", 1, "10.0.0.1"},         {Value::kOption, "acweOption", 1, "1"},
    {Value::kCheck, "tr2teCheck", kOne, "1"},           {Value::kText, "tr2cnText", kOne, "trap-b"},
    {Value::kText, "tr2nmsText", kOne, "10.0.1.2"},     {Value::kText, "ContactName", 2, "Smoke"},
    {Value::kCheck, "ContactZone", 2, "1"},             {Value::kCombo, "Probe1HiTmpVal", kOne, "50"},
    {Value::kCombo, "Probe2LoHumVal", kOne, "30"},
};
// The custom path's pages after the network page, as Next walks them.
constexpr int kCustomPages[] = {13, 14, 12, 8, 9, 6, 7, 10, 11, 15, 5, 16, 17};

// A fresh wizard started as the program starts, the login dialog cancelled.
class Wizard {
 public:
  Wizard() : app_("Tessary"), host_(app_), gorlan_(app_) {
    if (!gorlan_.Start()) Fail("the wizard did not start");
    forms::person::Click(gorlan_.login().Get<forms::CommandButton>("cmdCancel"));
  }
  ~Wizard() {
    for (forms::Form* form : app_.LoadedForms()) form->Unload();
  }
  wizard::ConfigForm& f() { return gorlan_.config(); }
  wizard::ProgressForm& progress() { return gorlan_.progress(); }
  RealTimeHost& host() { return host_; }

  void Next(int page) {
    if (std::string error = bench::NextTo(f(), page); !error.empty()) Fail(error);
  }
  void ExpressToSerialPage() {
    if (std::string error = bench::ExpressToSerialPage(f()); !error.empty()) Fail(error);
  }
  void CustomToSerialPage() {
    Next(21);
    forms::person::Click(f().Get<forms::OptionButton>("UserType", 1));
    Next(1);
    Next(3);
    for (const Value& v : kCustomValues) {
      switch (v.kind) {
        case Value::kText: f().Get<forms::TextBox>(v.name, v.index).SetText(v.value); break;
        case Value::kCombo: f().Get<forms::ComboBox>(v.name, v.index).SetText(v.value); break;
        case Value::kCheck: f().Get<forms::CheckBox>(v.name, v.index).SetValue(std::atoi(v.value)); break;
        case Value::kOption: f().Get<forms::OptionButton>(v.name, v.index).SetValue(true); break;
      }
    }
    for (int page : kCustomPages) Next(page);
  }

 private:
  forms::App app_;
  RealTimeHost host_;
  wizard::Gorlan gorlan_;
};

using Install = void (*)(ml::Line*, serial::Clock*);
using SerialLineOf = ml::Line* (*)();

// Presses Finish on the serial page with the line and clock measuring, until the window's closing
// text; then OK.
Figures TimedFinish(Wizard& w) {
  auto install = reinterpret_cast<Install>(wizard::Merrion().Symbol("MeasuredMerrionInstall"));
  auto serial_line = reinterpret_cast<SerialLineOf>(wizard::Merrion().Symbol("MeasuredMerrionSerialLine"));
  Figures figures;
  MeasuringClock clock(figures);
  CountingLine line(figures, *serial_line());
  install(&line, &clock);
  w.host().Measure(&figures);
  const auto start = Steady::now();
  forms::person::Click(w.f().Get<forms::CommandButton>("FinishButton"));
  figures.measured_ms = Ms(Steady::now() - start);
  w.host().Measure(nullptr);
  install(nullptr, nullptr);
  const std::string text = w.progress().Get<forms::Label>("lblProgressState").caption();
  if (!w.progress().loaded() || text != "Transmission successful.") Fail("the transmission ended with: " + text);
  forms::person::Click(w.progress().Get<forms::CommandButton>("OKButton"));
  return figures;
}

void Report(const char* what, const Figures& r) {
  const double floor = r.floor_ms();
  const double ratio = r.measured_ms / floor;
  const double byte_pauses = static_cast<double>(r.written) * ml::kBytePauseMs;
  const double line_ms = static_cast<double>(r.read) * kBitsPerByte * 1000 / std::atof(kBaud);
  std::printf("%s at %s baud: %zu bytes written, %zu read\n", what, kBaud, r.written, r.read);
  std::printf("  measured %.1f ms from Finish to the closing text; floor %.1f ms = %.1f (%u ms after each byte "
              "written) + %.1f (the protocol's other pauses) + %.1f (time-outs sat out in silence) + %.1f (the "
              "window's own waits)\n",
              r.measured_ms, floor, byte_pauses, ml::kBytePauseMs,
              static_cast<double>(r.pauses_asked_ms) - byte_pauses, static_cast<double>(r.silence_asked_ms),
              static_cast<double>(r.waits_asked_ms));
  std::printf("  taken: pauses %.1f ms, silence %.1f ms, waits %.1f ms; waits for the card's replies %.1f ms "
              "(their bytes take %.1f ms on the line); the rest, the wizard's and the library's own work, %.1f ms\n",
              Ms(r.pauses_taken), Ms(r.silence_taken), Ms(r.waits_taken), Ms(r.reply_wait), line_ms,
              r.measured_ms - Ms(r.pauses_taken + r.silence_taken + r.waits_taken + r.reply_wait));
  for (const std::string& box : r.boxes) std::printf("  a message box came up: \"%s\"\n", box.c_str());
  std::printf("  ratio %.3f  (goal: at most %.2f: %s)\n", ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "MISSED");
}

// The program folder the wizard loads from: the build's bin folder, but the measured Merrion.
std::string MeasuredProgramFolder(const fs::path& bin, const fs::path& dir) {
  const fs::path folder = dir / "program";
  fs::create_directories(folder);
  for (const fs::directory_entry& entry : fs::directory_iterator(bin)) {
    const std::string name = entry.path().filename().string();
    if (name != "libmerrion.so") fs::create_symlink(entry.path(), folder / name);
  }
  if (!fs::exists(bin / "measured" / "libmerrion.so")) Fail("no measured/libmerrion.so beside the program");
  fs::create_symlink(bin / "measured" / "libmerrion.so", folder / "libmerrion.so");
  return folder.string();
}

}  // namespace

int main() {
  const fs::path bin = wizard::ProgramFolder();
  const fs::path dir = fs::temp_directory_path() / ("wizard-transmit-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "start" / "Support");
  fs::copy_file(bin / "Support" / "defaults.ini", dir / "start" / "Support" / "defaults.ini");
  wizard::SetProgramFolder(MeasuredProgramFolder(bin, dir));
  if (chdir((dir / "start").c_str()) != 0) Fail("cannot enter the start directory");

  simcard::CardProcess card({"--baud", kBaud, "--paced"});
  if (card.path().empty()) Fail("the simulated card did not start");
  unsetenv("TESSARY_SERIAL_TIME_SCALE");
  setenv("TESSARY_COM1", card.device(), 1);
  for (const char* other : {"TESSARY_COM2", "TESSARY_COM3", "TESSARY_COM4"}) setenv(other, "/nonexistent/port", 1);

  Figures express, custom;
  {
    Wizard w;
    w.ExpressToSerialPage();
    express = TimedFinish(w);
  }
  {
    Wizard w;
    w.CustomToSerialPage();
    custom = TimedFinish(w);
  }
  Report("express path (network settings, read back, reboot)", express);
  Report("custom path (every settings kind sent and read back, reboot)", custom);
  fs::remove_all(dir);
  return 0;
}
