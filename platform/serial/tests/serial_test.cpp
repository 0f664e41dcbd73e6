/*
 * Tests the serial layer against a pseudo-terminal: Port opens the slave side through its path
 * while the test plays the peer on the master side. Tests that must not wait in real time install
 * a CountingClock through ClockGuard, which records every pause and runs protocol time a thousand
 * times faster. The guard resets the clock to none when it ends, so later tests fall back on the
 * default clock. The clock tests fork: one child enters a time namespace to check NowMs on a long
 * uptime, others re-execute this binary to see how the default clock reads the environment.
 */
#include "tessary/serial.h"

#include <fcntl.h>
#include <sched.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace serial = tessary::serial;

namespace {

// A pseudo-terminal whose slave side stands in for the serial device.
class Pty {
 public:
  // grantpt and unlockpt must both succeed before the slave at ptsname's path can be opened; a
  // failure is reported but the test goes on, and its Port::Open then fails.
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    path_ = ptsname(master_);
  }
  ~Pty() {
    if (master_ >= 0) close(master_);
  }
  const std::string& path() const { return path_; }
  int master() const { return master_; }
  // Closing the master hangs up the slave side; storing -1 keeps the destructor from closing it a
  // second time.
  void HangUp() {
    close(master_);
    master_ = -1;
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Collects what the host wrote, waiting up to a second for `n` bytes.
  std::string Receive(size_t n) {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Non-blocking, so an empty master returns at once and the loop can sleep 1 ms and check the
    // deadline; it returns fewer than `n` bytes once the second has passed.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    while (out.size() < n && std::chrono::steady_clock::now() < end) {
      char buf[64];
      const ssize_t r = read(master_, buf, sizeof buf);
      if (r > 0) {
        out.append(buf, static_cast<size_t>(r));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    return out;
  }

 private:
  int master_ = -1;
  std::string path_;
};

// Counts pauses and runs the protocol's time a thousand times faster.
class CountingClock final : public serial::Clock {
 public:
  // The asked protocol time is recorded before the scaled sleep, so tests compare requested pauses
  // rather than elapsed time; a 3 ms pause sleeps 3 * 1000000 / 1000 = 3000 ns of real time.
  void Sleep(unsigned ms) override {
    sleeps.push_back(ms);
    fast_.Sleep(ms);
  }
  int64_t NowMs() override { return fast_.NowMs(); }
  // Forwarded so Read's poll waits shrink too: 1000 protocol ms become (1000 + 999) / 1000 = 1
  // real ms.
  int RealMs(int64_t ms) override { return fast_.RealMs(ms); }
  std::vector<unsigned> sleeps;

 private:
  serial::ScaledClock fast_{1000};
};

// Tests declare the clock before the guard, so the guard, destroyed first, unhooks the clock
// before the clock itself goes.
struct ClockGuard {
  explicit ClockGuard(serial::Clock* clock) { serial::SetClock(clock); }
  ~ClockGuard() { serial::SetClock(nullptr); }
};

}  // namespace

TEST(SerialDevicePath, MapsNamesToDevices) {
  // Cleared first so variables set by the runner or by an earlier test (OpensThroughTheComVariable
  // sets TESSARY_COM3) cannot change the cases.
  unsetenv("TESSARY_COM1");
  unsetenv("TESSARY_COM2");
  unsetenv("TESSARY_COM3");
  setenv("TESSARY_COM4", "/tmp/card-line", 1);
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"COM3", "/dev/ttyS2"},
      {"COM4", "/tmp/card-line"}, {"com1", "/dev/ttyS0"}, {"/dev/pts/7", "/dev/pts/7"},
      {"COM0", ""}, {"COM5", ""}, {"COM10", ""}, {"COM", ""}, {"LPT1", ""}, {"", ""},
      {"dev/ttyS0", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(serial::DevicePath(c.name), c.path) << c.name;
  EXPECT_EQ(serial::DevicePath(nullptr), "");
  setenv("TESSARY_COM4", "", 1);
  // COM4 is index 3, so with the mapping empty the fixed device name applies.
  EXPECT_EQ(serial::DevicePath("COM4"), "/dev/ttyS3") << "an empty variable is not a mapping";
}

// "99999999999999999999" stops once the running value passes 1000000, before it can overflow;
// "12345" is all digits but no listed rate, and a trailing space fails the digit check.
TEST(SerialBaud, KnowsTheStandardRatesOnly) {
  struct Case {
    const char* text;
    bool known;
    speed_t speed;
  } cases[] = {
      {"2400", true, B2400},    {"9600", true, B9600},   {"19200", true, B19200},
      {"38400", true, B38400},  {"115200", true, B115200}, {"1200", true, B1200},
      {"12345", false, 0},      {"", false, 0},          {"96OO", false, 0},
      {"-9600", false, 0},      {"9600 ", false, 0},     {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    unsigned speed = 0;
    EXPECT_EQ(serial::BaudFromText(c.text, &speed), c.known) << c.text;
    if (c.known) {
      EXPECT_EQ(speed, c.speed) << c.text;
    }
  }
  // Null text fails before the output pointer is touched, so a null output is never written.
  EXPECT_FALSE(serial::BaudFromText(nullptr, nullptr));
}

TEST(SerialPort, OpensRawEightNoneOneWithoutFlowControl) {
  Pty pty;
  // Start from a cooked line so every setting below is the port's doing.
  termios cooked{};
  ASSERT_EQ(tcgetattr(pty.master(), &cooked), 0);
  cooked.c_lflag |= ICANON | ECHO;
  cooked.c_iflag |= IXON | ICRNL;
  cooked.c_cflag |= PARENB | CSTOPB;
  ASSERT_EQ(tcsetattr(pty.master(), TCSANOW, &cooked), 0);

  serial::Port port;
  ASSERT_TRUE(port.Open(pty.path().c_str()));
  termios tio{};
  // ISTRIP, ISIG and OPOST are cleared by cfmakeraw, not by the explicit flag changes in MakeRaw.
  ASSERT_EQ(tcgetattr(port.fd(), &tio), 0);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);

  // Every byte value passes unchanged both ways (XON, XOFF, CR and NUL included).
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  pty.Send(all);
  std::string got(256, '\0');
  // No clock is installed yet, so this waits on the default clock; the count being met ends the
  // read long before 2000 ms.
  ASSERT_EQ(port.Read(got.data(), got.size(), 2000), 256u);
  EXPECT_EQ(got, all);
  CountingClock clock;
  ClockGuard guard(&clock);
  // A pause of 0 returns at once in ScaledClock::Sleep, so the bytes go out back to back.
  port.WritePaced(all.data(), all.size(), 0);
  EXPECT_EQ(pty.Receive(256), all);
}

TEST(SerialPort, OpenIsExclusiveUntilClosed) {
  Pty pty;
  serial::Port first;
  serial::Port second;
  ASSERT_TRUE(first.Open(pty.path().c_str()));
  // The second descriptor's non-blocking flock meets the first one's lock even inside one process;
  // a failed Open leaves the port closed.
  EXPECT_FALSE(second.Open(pty.path().c_str()));
  EXPECT_FALSE(second.IsOpen());
  first.Close();
  // Close dropped the exclusive mode and the lock with the descriptor.
  EXPECT_TRUE(second.Open(pty.path().c_str()));
}

TEST(SerialPort, RefusesWhatIsNoSerialDevice) {
  char dir[] = "/tmp/serial-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/plain";
  const int fd = open(file.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  close(fd);
  serial::Port port;
  // A regular file opens and locks, but isatty fails, so the descriptor is closed again.
  EXPECT_FALSE(port.Open(file.c_str())) << "a regular file";
  EXPECT_FALSE(port.Open((std::string(dir) + "/missing").c_str()));
  // DevicePath maps only COM1 to COM4, so no device is even tried.
  EXPECT_FALSE(port.Open("COM9"));
  unlink(file.c_str());
  rmdir(dir);
}

TEST(SerialPort, OpensThroughTheComVariable) {
  Pty pty;
  // The variable stays set for the rest of the process.
  setenv("TESSARY_COM3", pty.path().c_str(), 1);
  serial::Port port;
  ASSERT_TRUE(port.Open("COM3"));
  pty.Send("x");
  char c = 0;
  EXPECT_EQ(port.Read(&c, 1, 1000), 1u);
  EXPECT_EQ(c, 'x');
}

TEST(SerialPort, SetBaudChangesBothSpeedsAndIgnoresUnknownRates) {
  Pty pty;
  serial::Port port;
  ASSERT_TRUE(port.Open(pty.path().c_str()));
  ASSERT_TRUE(port.SetBaud("2400"));
  ASSERT_TRUE(port.SetBaud("38400"));
  termios tio{};
  // The master side sees the slave's settings: that is how a peer learns the host's rate.
  ASSERT_EQ(tcgetattr(pty.master(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B38400));
  EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B38400));
  // The unknown rate fails in BaudFromText before tcsetattr, so the line keeps 38400.
  EXPECT_FALSE(port.SetBaud("31250"));
  ASSERT_EQ(tcgetattr(pty.master(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B38400));
  serial::Port closed;
  // A port never opened has a negative descriptor and refuses before any termios call.
  EXPECT_FALSE(closed.SetBaud("9600"));
}

TEST(SerialPort, ReadCollectsLateBytesUntilCountIsMet) {
  Pty pty;
  serial::Port port;
  ASSERT_TRUE(port.Open(pty.path().c_str()));
  std::thread peer([&] {
    pty.Send("abc");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pty.Send("defg");
  });
  char buf[8] = {};
  // The first read takes "abc"; poll then waits for the rest, as the deadline is one total time
  // for all seven bytes.
  const size_t got = port.Read(buf, 7, 5000);
  peer.join();
  EXPECT_EQ(got, 7u);
  EXPECT_EQ(std::string(buf, got), "abcdefg");
}

TEST(SerialPort, ReadReturnsShortOrZeroAtTheDeadline) {
  Pty pty;
  serial::Port port;
  ASSERT_TRUE(port.Open(pty.path().c_str()));
  CountingClock clock;
  ClockGuard guard(&clock);
  char buf[16] = {};
  // With the fast clock, a silent line costs only about a real millisecond of poll.
  EXPECT_EQ(port.Read(buf, 4, 1000), 0u) << "silence";
  pty.Send("xy");
  // Gives the two bytes real time to reach the slave side before the read.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(port.Read(buf, 4, 1000), 2u);
  EXPECT_EQ(std::string(buf, 2), "xy");
  // With a count of zero the loop never runs: no read and no wait.
  EXPECT_EQ(port.Read(buf, 0, 1000), 0u);
}

TEST(SerialPort, DeadlineIsTotalNotBetweenBytes) {
  Pty pty;
  serial::Port port;
  ASSERT_TRUE(port.Open(pty.path().c_str()));
  std::atomic<bool> stop{false};
  // A peer that never falls silent: one byte every 10 ms.
  std::thread peer([&] {
    while (!stop) {
      pty.Send("n");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  std::vector<char> buf(1000);
  // The deadline is taken once from NowMs at the start, so a steady trickle of about one byte per
  // 10 ms cannot stretch it; fewer than 1000 bytes shows the read ended at the deadline.
  const size_t got = port.Read(buf.data(), buf.size(), 200);
  stop = true;
  peer.join();
  EXPECT_GT(got, 0u);
  EXPECT_LT(got, buf.size());
}

TEST(SerialPort, HungUpOrClosedLineIsSilence) {
  CountingClock clock;
  ClockGuard guard(&clock);
  Pty pty;
  serial::Port port;
  ASSERT_TRUE(port.Open(pty.path().c_str()));
  pty.HangUp();
  char c = 0;
  // The fast clock lets the 500 ms left after the hang-up pass in about half a real millisecond.
  EXPECT_EQ(port.Read(&c, 1, 500), 0u);
  port.Close();
  // A closed port sleeps out its time-out and returns nothing.
  EXPECT_EQ(port.Read(&c, 1, 500), 0u);
  EXPECT_FALSE(port.IsOpen());
}

// A line hung up before or during a read (a pulled cable or adapter) waits out the time-out asleep,
// as a silent line does, and gives what arrived before the hang-up.
TEST(SerialPort, HungUpLineWaitsOutTheTimeOutAsleep) {
  struct Case {
    const char* name;
    const char* before;  // sent before the hang-up
    int hang_up_after_ms;
  };
  const Case cases[] = {
      {"hung up before the read", "", -1},
      {"hung up during the read", "ab", 50},
  };
  // A divisor of 1 overrides any TESSARY_SERIAL_TIME_SCALE, so the wall-time bounds below hold in
  // real milliseconds.
  serial::ScaledClock real(1);
  ClockGuard guard(&real);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    serial::Port port;
    ASSERT_TRUE(port.Open(pty.path().c_str()));
    if (c.hang_up_after_ms < 0) pty.HangUp();
    std::thread peer([&] {
      if (c.hang_up_after_ms < 0) return;
      pty.Send(c.before);
      std::this_thread::sleep_for(std::chrono::milliseconds(c.hang_up_after_ms));
      pty.HangUp();
    });
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    const auto start = std::chrono::steady_clock::now();
    char buf[8] = {};
    const size_t got = port.Read(buf, 4, 500);
    const auto wall = std::chrono::steady_clock::now() - start;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    peer.join();
    const double cpu_ms = (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
    EXPECT_EQ(std::string(buf, got), c.before);
    EXPECT_GE(wall, std::chrono::milliseconds(495));
    EXPECT_LT(wall, std::chrono::milliseconds(1500));
    // Under 50 ms of thread CPU time over a 500 ms wait shows the time passed in clock_nanosleep;
    // only the last 0.4 ms of each pause is spun.
    EXPECT_LT(cpu_ms, 50.0) << "the read spun on the hung-up line";
  }
}

TEST(SerialPort, WritesEachBytePausedIncludingTheLast) {
  Pty pty;
  serial::Port port;
  ASSERT_TRUE(port.Open(pty.path().c_str()));
  CountingClock clock;
  ClockGuard guard(&clock);
  const unsigned char frame[] = {0x01, 0x03, 0x00, 0x84, 0x40, 0x04};
  port.WritePaced(frame, sizeof frame, 3);
  EXPECT_EQ(pty.Receive(sizeof frame), std::string(reinterpret_cast<const char*>(frame), sizeof frame));
  // One pause follows every byte, the last included: six bytes give six pauses of 3.
  EXPECT_EQ(clock.sleeps, std::vector<unsigned>(sizeof frame, 3u));
  clock.sleeps.clear();
  port.WritePaced(frame, 0, 3);
  EXPECT_TRUE(clock.sleeps.empty()) << "nothing written, no pause";
}

TEST(SerialClock, ScaledClockDividesProtocolTime) {
  serial::ScaledClock fast(10);
  EXPECT_EQ(fast.RealMs(1000), 100);
  // (3 + 9) / 10 = 1, while (1000 + 9) / 10 = 100.
  EXPECT_EQ(fast.RealMs(3), 1) << "rounded up so a short wait still waits";
  EXPECT_EQ(fast.RealMs(0), 0);
  EXPECT_EQ(fast.RealMs(-5), 0);
  serial::ScaledClock zero(0);
  // A divisor of 0 is held as 1.
  EXPECT_EQ(zero.divisor(), 1u);
  const int64_t before = fast.NowMs();
  fast.Sleep(500);
  // 500 protocol ms sleep 50 real ms, and NowMs multiplies real time back by 10.
  EXPECT_GE(fast.NowMs() - before, 500) << "a pause lasts its protocol time on its own clock";
}

// Protocol time stays exact on a host that has been up for months. The check runs in a process of
// its own time namespace, whose monotonic clock starts 200 days ahead.
TEST(SerialClock, ScaledTimeHoldsOnAHostUpForMonths) {
  constexpr int kNoNamespace = 77;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A new time namespace applies only to children made afterwards, hence the inner fork; without
    // the privilege or kernel support the child exits with kNoNamespace and the test is skipped.
    if (unshare(CLONE_NEWTIME) != 0) _exit(kNoNamespace);
    const int offsets = open("/proc/self/timens_offsets", O_WRONLY);
    const char ahead[] = "monotonic 17280000 0\n";
    if (offsets < 0 || write(offsets, ahead, sizeof ahead - 1) < 0) _exit(kNoNamespace);
    close(offsets);
    const pid_t inner = fork();  // only children live in the new namespace
    if (inner == 0) {
      serial::ScaledClock clock(1000);
      timespec before{};
      timespec after{};
      clock_gettime(CLOCK_MONOTONIC, &before);
      const int64_t now = clock.NowMs();
      clock_gettime(CLOCK_MONOTONIC, &after);
      auto scaled = [](const timespec& t) {
        // At 200 days uptime the nanosecond count is about 1.728e16; times 1000 that is about
        // 1.7e19, past int64_t, hence __int128 for the reference value, which NowMs must fall
        // between.
        return (static_cast<__int128>(t.tv_sec) * 1000000000 + t.tv_nsec) * 1000 / 1000000;
      };
      _exit(before.tv_sec >= 17280000 && now >= scaled(before) && now <= scaled(after) ? 0 : 1);
    }
    int status = 0;
    // Exit 3 when the inner child could not be made or waited for, 2 when it was killed.
    if (inner < 0 || waitpid(inner, &status, 0) != inner) _exit(3);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no time namespace can be made here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: wrong time, 2: the process died";
}

// The environment names the default clock's divisor; a process reads it once. Each case runs in a
// fresh process of this binary (exec, not only fork), so earlier tests that already read the
// default clock in this process cannot decide the outcome.
constexpr char kClockProbe[] = "TESSARY_SERIAL_CLOCK_PROBE";

TEST(SerialClock, DefaultClockFollowsTheEnvironment) {
  if (std::getenv(kClockProbe) != nullptr) {
    // The probe: what the first use makes of 1000 ms, and that a later change is not seen.
    const int real = serial::CurrentClock().RealMs(1000);
    setenv("TESSARY_SERIAL_TIME_SCALE", "2", 1);
    // Exit statuses are 8 bits, so 1000 is sent as 1000 % 251 = 247; 250 reports a second read
    // that saw the changed variable, and 251 a failed exec.
    _exit(serial::CurrentClock().RealMs(1000) == real ? real % 251 : 250);
  }
  // The default clock of this process is read before the cases: they must not depend on it.
  (void)serial::CurrentClock().RealMs(1000);
  struct Case {
    const char* value;
    int real_ms;  // what 1000 protocol milliseconds become
  } cases[] = {{nullptr, 1000}, {"10", 100}, {"1", 1000}, {"0", 1000}, {"abc", 1000}, {"10x", 1000}, {"5000", 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.value != nullptr) {
        setenv("TESSARY_SERIAL_TIME_SCALE", c.value, 1);
      } else {
        unsetenv("TESSARY_SERIAL_TIME_SCALE");
      }
      setenv(kClockProbe, "1", 1);
      const int quiet = open("/dev/null", O_WRONLY);
      // Keeps the child's test output out of this test's log.
      if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
      // Re-running the binary through /proc/self/exe gives a process whose default clock has not
      // yet been read; the filter runs only the probe branch.
      execl("/proc/self/exe", "serial_test", "--gtest_filter=SerialClock.DefaultClockFollowsTheEnvironment",
            static_cast<char*>(nullptr));
      _exit(251);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The expected value goes through the same % 251 as the probe's exit status.
    EXPECT_EQ(WEXITSTATUS(status), c.real_ms % 251);
  }
}
