#include <time.h>

#include <atomic>
#include <cerrno>

#include "tessary/serial.h"

namespace tessary::serial {

namespace {

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

ScaledClock g_real_clock(1);
std::atomic<Clock*> g_clock{nullptr};

}  // namespace

void ScaledClock::Sleep(unsigned ms) {
  if (ms == 0) return;
  const int64_t ns = static_cast<int64_t>(ms) * 1000000 / divisor_;
  timespec left{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

int64_t ScaledClock::NowMs() { return MonotonicNs() * divisor_ / 1000000; }

int ScaledClock::RealMs(int64_t ms) {
  if (ms <= 0) return 0;
  return static_cast<int>((ms + divisor_ - 1) / divisor_);
}

Clock& CurrentClock() {
  Clock* clock = g_clock.load();
  return clock != nullptr ? *clock : g_real_clock;
}

void SetClock(Clock* clock) { g_clock.store(clock); }

}  // namespace tessary::serial
