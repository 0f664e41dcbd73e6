// The calls that wait for a card or a server go through the forms App's Blocking, and nothing of
// the forms model is touched inside them. A test host runs each blocking call on one worker thread
// of its own, as the Qt view does, and notes every model notification and every loop pass or box
// made meanwhile. It also makes the peers reachable only from inside a blocking call: the
// simulated card is stopped (SIGSTOP) outside them, and the worker thread lives in a network of its
// own where the card's address answers, while in the test's network nothing holds it. A call site
// that bypasses Blocking talks to a stopped card or a missing address, and its road fails.
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <thread>

#include "forms/procedures.h"
#include "forms/progress_form.h"
#include "serial/serial_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::CommandButton;
namespace person = forms::person;

// Held by the worker's network only.
constexpr const char* kWorkerAddress = "10.250.0.1";

// Stopped or running, as /proc tells; waits for the signal to have taken effect.
bool SetStopped(pid_t pid, bool stopped) {
  if (kill(pid, stopped ? SIGSTOP : SIGCONT) != 0) return false;
  for (int i = 0; i < 2000; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    if ((line[close + 2] == 'T') == stopped) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Moves the calling thread into a network of its own whose loopback holds kWorkerAddress alone.
// Empty when done, else why not.
std::string OwnNetwork() {
  if (unshare(CLONE_NEWNET) != 0) return std::string("unshare: ") + std::strerror(errno);
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "no socket";
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  auto* address = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
  address->sin_family = AF_INET;
  inet_pton(AF_INET, kWorkerAddress, &address->sin_addr);
  bool ok = ioctl(fd, SIOCSIFADDR, &request) == 0;
  ok = ok && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
  ok = ok && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  close(fd);
  return ok ? "" : "the loopback could not be set up";
}

// The app's host for the test: the headless one, but a blocking call runs on a worker thread while
// the window's thread waits, and everything the model does meanwhile is a fault.
class WorkerHost final : public forms::Host, public forms::Observer {
 public:
  WorkerHost(forms::App& app, forms::Headless& ui) : app_(app), ui_(ui) {
    worker_ = std::thread([this] { Loop(); });
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return ready_; });
    app_.SetHost(this);
    app_.AddObserver(this);
  }
  ~WorkerHost() override {
    app_.RemoveObserver(this);
    if (app_.host() == this) app_.SetHost(&ui_);
    {
      std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
  }
  // Runs around every blocking call: before it, and after it.
  void Around(std::function<void()> before, std::function<void()> after) {
    before_ = std::move(before);
    after_ = std::move(after);
  }

  int calls() const { return calls_; }
  const std::string& network_problem() const { return network_problem_; }
  std::vector<std::string> faults() const {
    std::lock_guard<std::mutex> hold(lock_);
    return faults_;
  }

  // Host: the headless one's, none of it during a blocking call.
  int64_t NowMs() override { return ui_.NowMs(); }
  void Pump(int64_t wake_ms) override {
    Check("a loop pass");
    ui_.Pump(wake_ms);
  }
  forms::Answer ShowBox(const forms::Box& box) override {
    Check("the box \"" + box.text + "\"");
    return ui_.ShowBox(box);
  }
  bool ShowFileDialog(FileRequest& request) override {
    Check("a file dialog");
    return ui_.ShowFileDialog(request);
  }
  bool ShowPrinterDialog() override {
    Check("the printer dialog");
    return ui_.ShowPrinterDialog();
  }
  bool PrintDocument(const std::string& text) override {
    Check("printing");
    return ui_.PrintDocument(text);
  }
  void Beep() override {
    Check("a beep");
    ui_.Beep();
  }
  void RunBlocking(const std::function<void()>& call) override {
    if (std::this_thread::get_id() == worker_.get_id() || inside_) {
      Fault("a blocking call inside another");
      call();
      return;
    }
    ++calls_;
    if (before_) before_();
    inside_ = true;
    {
      std::unique_lock<std::mutex> hold(lock_);
      job_ = &call;
      done_ = false;
      error_ = nullptr;
      changed_.notify_all();
      changed_.wait(hold, [this] { return done_; });
    }
    inside_ = false;
    if (after_) after_();
    if (error_) std::rethrow_exception(error_);
  }

  // Observer.
  void FormLoaded(forms::Form& form) override { Check("loading " + form.name()); }
  void FormUnloading(forms::Form& form) override { Check("unloading " + form.name()); }
  void FormChanged(forms::Form& form, forms::Prop) override { Check("a change of " + form.name()); }
  void ControlChanged(forms::Control& control, forms::Prop) override { Check("a change of " + control.name()); }

 private:
  void Loop() {
    std::unique_lock<std::mutex> hold(lock_);
    network_problem_ = geteuid() == 0 ? OwnNetwork() : "not root";
    ready_ = true;
    changed_.notify_all();
    for (;;) {
      changed_.wait(hold, [this] { return job_ != nullptr || stop_; });
      if (job_ == nullptr) return;
      const std::function<void()>* job = std::exchange(job_, nullptr);
      hold.unlock();
      std::exception_ptr error;
      try {
        (*job)();
      } catch (...) {
        error = std::current_exception();
      }
      hold.lock();
      error_ = error;
      done_ = true;
      changed_.notify_all();
    }
  }
  void Check(const std::string& what) {
    if (inside_) Fault(what + " during a blocking call");
  }
  void Fault(const std::string& what) {
    std::lock_guard<std::mutex> hold(lock_);
    faults_.push_back(what);
  }

  forms::App& app_;
  forms::Headless& ui_;
  std::function<void()> before_, after_;
  std::atomic<bool> inside_{false};
  int calls_ = 0;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  const std::function<void()>* job_ = nullptr;
  bool done_ = false, stop_ = false, ready_ = false;
  std::exception_ptr error_;
  std::string network_problem_;
  std::vector<std::string> faults_;
  std::thread worker_;
};

class BlockingCallsTest : public SerialTest {
 protected:
  void TearDown() override {
    if (card_pid_ > 0) SetStopped(card_pid_, false);
    if (gorlan_) {
      for (forms::Form* form : app_->LoadedForms()) form->Unload();
    }
    if (host_) {
      EXPECT_EQ(host_->faults(), std::vector<std::string>{});
    }
    host_.reset();
    SerialTest::TearDown();
  }
  // The wizard started on the worker host, the login dialog cancelled. With a card, the card runs
  // during blocking calls only.
  void Start(const Card* card = nullptr) {
    StartWizard([this, card] {
      host_ = std::make_unique<WorkerHost>(*app_, *ui_);
      if (card == nullptr) return;
      card_pid_ = card->pid();
      ASSERT_TRUE(SetStopped(card_pid_, true));
      host_->Around([this] { EXPECT_TRUE(SetStopped(card_pid_, false)); },
                    [this] { EXPECT_TRUE(SetStopped(card_pid_, true)); });
    });
    ASSERT_NE(host_, nullptr);
    person::Click(gorlan_->login().Get<CommandButton>("cmdCancel"));
  }
  void Next(int expected_page) {
    ASSERT_TRUE(person::Click(C<CommandButton>("NextButton"))) << "on page " << config().state.CurrentPage;
    ASSERT_EQ(config().state.CurrentPage, expected_page);
  }

  std::unique_ptr<WorkerHost> host_;
  pid_t card_pid_ = -1;
};

// The express send: the port search, login, send, read-back, reboot and close all reach the card,
// which only runs inside blocking calls.
TEST_F(BlockingCallsTest, ExpressSendReachesTheCardOnlyThroughBlockingCalls) {
  Card card("blocking", {});
  MapPorts({"", card.path()});
  ASSERT_NO_FATAL_FAILURE(Start(&card));
  ASSERT_NO_FATAL_FAILURE(Next(21));
  ASSERT_NO_FATAL_FAILURE(Next(24));
  ASSERT_NO_FATAL_FAILURE(Next(3));
  person::Type(C<forms::TextBox>("IPText"), "10.20.30.40");
  person::Type(C<forms::TextBox>("MaskText"), "255.255.255.0");
  person::Type(C<forms::TextBox>("GatewayText"), "10.20.30.1");
  ASSERT_NO_FATAL_FAILURE(Next(17));
  ASSERT_TRUE(person::Click(C<CommandButton>("FinishButton")));

  ProgressForm& progress = gorlan_->progress();
  EXPECT_EQ(progress.Get<forms::Label>("lblProgressState").caption(), "Transmission successful.");
  EXPECT_EQ(progress.Get<forms::ProgressBar>("ProgressBar").value(), 100);
  ASSERT_TRUE(SetStopped(card_pid_, false));
  card_pid_ = -1;
  EXPECT_EQ(card.Records()["NetworkSetup 0 SystemIP"], "10.20.30.40");
  EXPECT_TRUE(card.Logged("get "));
  EXPECT_TRUE(card.Logged("reset"));
  EXPECT_FALSE(HeldOpen(card.path()));
  // A search try on COM1 and COM2, the login, send, read-back, reboot and its end, one each at least.
  EXPECT_GE(host_->calls(), 8);
  EXPECT_EQ(host_->faults(), std::vector<std::string>{});
}

// An upload to a list of cards: the pings and every FTP step run in the worker's network, where the
// card's address answers pings and refuses the FTP connection.
TEST_F(BlockingCallsTest, UploadPingsAndConnectsOnlyThroughBlockingCalls) {
  ASSERT_NO_FATAL_FAILURE(Start());
  if (!host_->network_problem().empty()) {
    if (std::getenv("CI") != nullptr) FAIL() << "no network of the worker's own in CI: " << host_->network_problem();
    GTEST_SKIP() << "no network of the worker's own: " << host_->network_problem();
  }
  const std::string file = start_directory_ + "/site.cfg";
  std::ofstream(file, std::ios::binary) << "settings";
  C<forms::ListBox>("lstSendFtpIp").AddItem(kWorkerAddress);
  C<forms::TextBox>("sendPort", 1).SetText("21");
  C<forms::TextBox>("sendUsername", 1).SetText("rvt");
  C<forms::TextBox>("sendPassword", 1).SetText("rvt");
  config().PageFrame(19).SetTag(file);
  ui_->ExpectBox("File transfer complete.");
  const int before = host_->calls();
  FinishTransferPage(config());

  const std::string log = C<forms::TextBox>("txtResponse").text();
  const std::string line = log.substr(log.rfind("\r\n") + 2);
  EXPECT_EQ(line.rfind(std::string(kWorkerAddress) + "  \t Error:  ", 0), 0u) << line;
  EXPECT_NE(line.find("Connection refused"), std::string::npos) << line;
  // The ping, two connection tries, the end of the session.
  EXPECT_GE(host_->calls() - before, 4);
  EXPECT_EQ(host_->faults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessary::wizard::testing
