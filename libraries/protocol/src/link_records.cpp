// Record subpackets on the link: data and Get request frames out, acknowledgements and data in.
#include "link.h"
#include "subpacket.h"

namespace merrion::link {

namespace {

// Builds the payload at offset 5 of the transmit buffer with `build`, then frames and writes it.
template <typename Build>
int SendBuilt(Build build) {
  uint8_t* tx = TxBuffer();
  uint16_t length = 0;
  const int built = build(tx + kFrameHead, &length);
  if (built != 0) return built;
  if (AppendFrameCrc(tx, &length) != 0) return 1;
  PutFrameHeader(tx, length);
  return WriteFramePaced(tx, static_cast<uint16_t>(length + 3));
}

}  // namespace

int BuildSetSubpacket(uint8_t* payload, uint16_t* length, uint16_t room, uint8_t kind, uint8_t instance) {
  if (room < 2) return 1;
  payload[0] = kData;
  payload[1] = kind;
  *length = 2;
  return subpacket::DispatchSetEncoder(kind, payload + 2, length, room, instance);
}

int SendSetSubpacket(uint8_t kind, uint8_t instance) {
  return SendBuilt([&](uint8_t* payload, uint16_t* length) {
    return BuildSetSubpacket(payload, length, kPayloadRoom, kind, instance);
  });
}

int SendGetRequest(uint8_t kind, uint8_t instance) {
  return SendBuilt([&](uint8_t* payload, uint16_t* length) {
    return subpacket::DispatchGetRequestBuilder(payload, length, kPayloadRoom, kind, instance);
  });
}

int ReceiveDataSubpacket(uint8_t kind, uint8_t instance) {
  uint8_t* rx = RxBuffer();
  uint16_t length = 0;
  uint8_t type = 0;
  if (ReadFrame(rx, &length) != 0 || CheckFrameCrc(rx, &length, &type) != 0) return 1;
  // A reply for another kind would leave the caller reading stale values as if they were fresh.
  if (type != kData || length < 1 || rx[kFrameHead + 1] != kind) return 1;
  return subpacket::DispatchDecoder(kind, rx + kFrameHead + 2, length - 1u, instance);
}

}  // namespace merrion::link
