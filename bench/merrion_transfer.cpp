// A full send and fetch of every record kind, fully populated, against the simulated card at 38400
// baud with the protocol's real timing. Prints the time taken, the protocol's own floor for the
// same exchange (every byte written followed by its 3 ms pause; the kind transfers have no other
// fixed waits) and their ratio.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "card_process.h"
#include "link.h"
#include "merrion.h"
#include "store.h"

namespace {

namespace ml = merrion::link;
namespace ms = merrion::store;

// Counts the bytes the protocol writes, passing everything on to the serial line.
class CountingLine final : public ml::Line {
 public:
  void Write(const uint8_t* bytes, size_t count) override {
    written += count;
    ml::SerialLine().Write(bytes, count);
  }
  size_t Read(uint8_t* buffer, size_t count, unsigned timeout_ms) override {
    return ml::SerialLine().Read(buffer, count, timeout_ms);
  }
  void Pause(unsigned ms) override { ml::SerialLine().Pause(ms); }
  size_t written = 0;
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

}  // namespace

int main() {
  constexpr const char* kBaud = "38400";
  simcard::CardProcess card({"--baud", kBaud});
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

  const Export sends[] = {ZNIKManufactureSend, ZNIKManufactureTestSend, ZNIKNetworkSend, ZNIKSnmpSend,
                          ZNIKDashwellSend,    ZNIKSystemSend,          ZNIKCorvaneSend};
  const Export gets[] = {ZNIKManufactureGet, ZNIKManufactureTestGet, ZNIKNetworkGet, ZNIKSnmpGet,
                         ZNIKDashwellGet,    ZNIKSystemGet,          ZNIKCorvaneGet};
  CountingLine line;
  ml::SetLine(&line);
  int failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (Export send : sends) failures += send("");
  for (Export get : gets) failures += get("");
  const auto end = std::chrono::steady_clock::now();
  ml::SetLine(nullptr);
  ZNIKEndPacketMode();
  ZNIKClose("");

  const double measured_ms = std::chrono::duration<double, std::milli>(end - start).count();
  const double floor_ms = static_cast<double>(line.written) * ml::kBytePauseMs;
  std::printf("merrion full send+fetch of every kind at %s baud: %zu bytes written\n", kBaud, line.written);
  std::printf("  measured %.1f ms, protocol floor %.1f ms, ratio %.3f (goal under 1.05)%s\n", measured_ms,
              floor_ms, measured_ms / floor_ms, failures != 0 ? ", WITH FAILED EXCHANGES" : "");
  return failures != 0 ? 1 : 0;
}
