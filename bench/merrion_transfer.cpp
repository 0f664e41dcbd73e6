// A full send and fetch of every record kind, fully populated, against the simulated card at 38400
// baud with the protocol's real timing, three times. Prints the medians of: the time taken; its
// ratio to the protocol's floor (every byte written followed by its 3 ms pause; the kind transfers
// have no other fixed waits); how far the host overshot those pauses (a clock installed through the
// serial layer's seam adds up how long each really took); and the library's own ratio, the time
// taken over the time it could not help spending: the pauses as they really took and the waits for
// the card's replies that came. What is left is the library's own work and the host stalling it
// outside those waits.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "card_process.h"
#include "link.h"
#include "merrion.h"
#include "store.h"
#include "tessary/serial.h"

namespace {

namespace ml = merrion::link;
namespace ms = merrion::store;
using Steady = std::chrono::steady_clock;

constexpr const char* kBaud = "38400";
constexpr double kBitsPerByte = 10;  // 8N1: start, eight data bits, stop
constexpr int kRuns = 3;
constexpr double kGoalOwnRatio = 1.02;

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Real time, as every port runs by default, adding up how long each protocol pause really took.
class MeasuringClock final : public tessary::serial::Clock {
 public:
  void Sleep(unsigned ms) override {
    const auto start = Steady::now();
    real_.Sleep(ms);
    slept += Steady::now() - start;
    asked_ms += ms;
  }
  int64_t NowMs() override { return real_.NowMs(); }
  int RealMs(int64_t ms) override { return real_.RealMs(ms); }
  Steady::duration slept{};
  uint64_t asked_ms = 0;

 private:
  tessary::serial::ScaledClock real_{1};
};

// Counts the bytes the protocol writes and reads and times its reads, passing everything on to the
// serial line. A read that got all it asked for waited for the card; a short one waited in silence.
class CountingLine final : public ml::Line {
 public:
  void Write(const uint8_t* bytes, size_t count) override {
    written += count;
    ml::SerialLine().Write(bytes, count);
  }
  size_t Read(uint8_t* buffer, size_t count, unsigned timeout_ms) override {
    const auto start = Steady::now();
    const size_t got = ml::SerialLine().Read(buffer, count, timeout_ms);
    (got == count ? reply_wait : silence) += Steady::now() - start;
    read += got;
    return got;
  }
  void Pause(unsigned ms) override { ml::SerialLine().Pause(ms); }
  size_t written = 0, read = 0;
  Steady::duration reply_wait{}, silence{};
};

// Every field of every part of every kind marked and filled (both system accounts), with texts
// of 16 characters so that the largest kind still fits one frame.
void FillEverything() {
  for (int p = 0; p < ms::kPartCount; ++p) {
    const auto part = static_cast<ms::PartId>(p);
    const ms::PartSpec& spec = ms::Part(part);
    for (int instance : {0, 1}) {
      if (instance == 1 && part != ms::kSystem) continue;
      char* enable = ms::StoredEnable(part, instance);
      std::memset(enable, 'X', spec.positions);
      std::strcpy(enable + spec.positions, "E");
      for (uint8_t position = 0; position < spec.positions; ++position) {
        if (spec.fields[position].type == ms::FieldType::kText) {
          std::snprintf(ms::StoredText(part, instance, position), ms::kBufferSize, "%-16.16s",
                        "10.20.30.40-name");
        } else {
          *ms::StoredByte(part, instance, position) = static_cast<uint8_t>(position + 1);
        }
      }
    }
  }
}

using Export = int (*)(const char*);

const Export kSends[] = {ZNIKManufactureSend, ZNIKManufactureTestSend, ZNIKNetworkSend, ZNIKSnmpSend,
                         ZNIKDashwellSend,    ZNIKSystemSend,          ZNIKCorvaneSend};
const Export kGets[] = {ZNIKManufactureGet, ZNIKManufactureTestGet, ZNIKNetworkGet, ZNIKSnmpGet,
                        ZNIKDashwellGet,    ZNIKSystemGet,          ZNIKCorvaneGet};

struct Run {
  size_t written = 0, read = 0;
  double measured_ms = 0, floor_ms = 0, paused_ms = 0, asked_ms = 0, reply_wait_ms = 0, silence_ms = 0;
  int failures = 0;
  double ratio() const { return measured_ms / floor_ms; }
  double overshoot() const { return paused_ms / asked_ms - 1; }
  double own_ratio() const { return measured_ms / (paused_ms + reply_wait_ms); }
};

Run TransferEverything() {
  MeasuringClock clock;
  CountingLine line;
  tessary::serial::SetClock(&clock);
  ml::SetLine(&line);
  Run run;
  const auto start = Steady::now();
  for (Export send : kSends) run.failures += send("");
  for (Export get : kGets) run.failures += get("");
  run.measured_ms = Ms(Steady::now() - start);
  ml::SetLine(nullptr);
  tessary::serial::SetClock(nullptr);
  run.written = line.written;
  run.read = line.read;
  run.floor_ms = static_cast<double>(line.written) * ml::kBytePauseMs;
  run.paused_ms = Ms(clock.slept);
  run.asked_ms = static_cast<double>(clock.asked_ms);
  run.reply_wait_ms = Ms(line.reply_wait);
  run.silence_ms = Ms(line.silence);
  return run;
}

double Median(const std::vector<Run>& runs, double (*figure)(const Run&)) {
  std::vector<double> values;
  for (const Run& r : runs) values.push_back(figure(r));
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  simcard::CardProcess card({"--baud", kBaud, "--paced"});
  if (card.path().empty()) {
    std::fprintf(stderr, "merrion_transfer_bench: the simulated card did not start\n");
    return 1;
  }
  ZNIKInitialize(0);
  if (ZNIKInitializeComport(card.device(), kBaud) != 0 || ZNIKLoginPacketMode("rvt", "rvt") != 0) {
    std::fprintf(stderr, "merrion_transfer_bench: no packet-mode login at %s baud\n", kBaud);
    return 1;
  }
  FillEverything();
  std::vector<Run> runs;
  int failures = 0;
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(TransferEverything());
    failures += runs.back().failures;
  }
  ZNIKEndPacketMode();
  ZNIKClose("");

  const Run& first = runs.front();
  const double line_ms = static_cast<double>(first.read) * kBitsPerByte * 1000 / std::atof(kBaud);
  const double own = Median(runs, [](const Run& r) { return r.own_ratio(); });
  std::printf("serial: full send+fetch of every kind at %s baud, median of %d runs: %zu bytes written, "
              "%zu read%s\n", kBaud, kRuns, first.written, first.read,
              failures != 0 ? ", WITH FAILED EXCHANGES" : "");
  std::printf("  measured %.1f ms; protocol floor %.1f ms (%u ms after each byte written); ratio %.3f\n",
              Median(runs, [](const Run& r) { return r.measured_ms; }), first.floor_ms, ml::kBytePauseMs,
              Median(runs, [](const Run& r) { return r.ratio(); }));
  std::printf("  the pauses really took %.1f ms: the host overshot them by %+.1f %%\n",
              Median(runs, [](const Run& r) { return r.paused_ms; }),
              100 * Median(runs, [](const Run& r) { return r.overshoot(); }));
  // A paced card's replies overlap the pause after each request's last byte, so allow for that.
  const double reply_wait_ms = Median(runs, [](const Run& r) { return r.reply_wait_ms; });
  std::printf("  waits for the card's replies %.1f ms, for silence %.1f ms; the replies' %zu bytes take "
              "%.1f ms on a %s-baud line%s\n",
              reply_wait_ms, Median(runs, [](const Run& r) { return r.silence_ms; }), first.read, line_ms,
              kBaud, reply_wait_ms < line_ms / 2 ? ": the simulated card sends them at once, unpaced" : "");
  std::printf("  library's own ratio, measured / (pauses as taken + reply waits): %.3f  (goal: at most "
              "%.2f: %s)\n", own, kGoalOwnRatio, own <= kGoalOwnRatio ? "met" : "MISSED");
  return failures != 0 ? 1 : 0;
}
