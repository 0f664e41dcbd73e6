#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "tessary/serial.h"

namespace tessary::serial {

namespace {

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::atomic<Clock*> g_clock{nullptr};

// The clock of a process that installed none: real time, unless TESSARY_SERIAL_TIME_SCALE names a
// divisor. That lets a test run a program or a library loaded by name fast as well, where it
// cannot install a clock itself. Read once, at the first use.
Clock& DefaultClock() {
  static ScaledClock clock([] {
    const char* text = std::getenv("TESSARY_SERIAL_TIME_SCALE");
    if (text == nullptr) return 1UL;
    char* end = nullptr;
    const unsigned long divisor = std::strtoul(text, &end, 10);
    return end != text && *end == '\0' && divisor >= 1 && divisor <= 1000 ? divisor : 1UL;
  }());
  return clock;
}

}  // namespace

// A plain sleep overshoots by a timer tick or more, which over a paced frame adds up to a tenth of
// its time. So sleep until shortly before the end, then spin on the monotonic clock for the rest:
// the pause is never shorter than asked and hardly longer.
void ScaledClock::Sleep(unsigned ms) {
  if (ms == 0) return;
  constexpr int64_t kSpinNs = 400000;
  const int64_t end = MonotonicNs() + static_cast<int64_t>(ms) * 1000000 / divisor_;
  const int64_t wake = end - kSpinNs;
  if (wake > MonotonicNs()) {
    const timespec at{static_cast<time_t>(wake / 1000000000), static_cast<long>(wake % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
  }
  while (MonotonicNs() < end) {
  }
}

// Whole milliseconds are scaled apart from the rest: the host's uptime in nanoseconds times a large
// divisor would overflow after some months.
int64_t ScaledClock::NowMs() {
  const int64_t ns = MonotonicNs();
  return ns / 1000000 * divisor_ + ns % 1000000 * divisor_ / 1000000;
}

int ScaledClock::RealMs(int64_t ms) {
  if (ms <= 0) return 0;
  return static_cast<int>((ms + divisor_ - 1) / divisor_);
}

Clock& CurrentClock() {
  Clock* clock = g_clock.load();
  return clock != nullptr ? *clock : DefaultClock();
}

void SetClock(Clock* clock) { g_clock.store(clock); }

}  // namespace tessary::serial
