// Sending and fetching whole record kinds: every non-empty instance 0-248 of a kind goes out as a
// data subpacket (acknowledged by the card) or as a Get request (answered with data), each with
// its kind's read time-out.
#include "transfer.h"

#include "link.h"
#include "merrion.h"
#include "store.h"

namespace merrion::transfer {

namespace {

struct KindTimeouts {
  uint16_t ack_ms;    // wait for the acknowledgement of a data subpacket
  uint16_t reply_ms;  // wait for the data reply to a Get request
};

// By kind: manufacture, manufacture test, network, SNMP, Dashwell, system, Corvane.
constexpr KindTimeouts kTimeouts[store::kKindCount] = {
    {10000, 5000}, {20000, 5000}, {10000, 5000}, {30000, 15000},
    {20000, 10000}, {10000, 5000}, {60000, 10000},
};

// The walk shared by both directions: `send` writes one instance's frame (0 written, kEmpty
// nothing to send, 1 failure that ends the walk), `receive` reads the card's answer to it.
template <typename Send, typename Receive>
int Walk(uint16_t timeout_ms, Send send, Receive receive) {
  int result = 0;
  for (int instance = 0; instance < store::kInstances; ++instance) {
    const int built = send(static_cast<uint8_t>(instance));
    if (built == 1) return 1;
    if (built != 0) continue;  // empty instance: nothing was sent
    link::SetReadTimeout(timeout_ms);
    if (receive(static_cast<uint8_t>(instance)) != 0) result = 1;
  }
  return result;
}

}  // namespace

uint16_t AckTimeout(uint8_t kind) { return kTimeouts[kind].ack_ms; }
uint16_t ReplyTimeout(uint8_t kind) { return kTimeouts[kind].reply_ms; }

int SendKind(uint8_t kind, uint16_t timeout_ms) {
  if (kind >= store::kKindCount) return 1;
  return Walk(
      timeout_ms, [kind](uint8_t instance) { return link::SendSetSubpacket(kind, instance); },
      [](uint8_t) { return link::AwaitAck(); });
}

int GetKind(uint8_t kind, uint16_t timeout_ms) {
  if (kind >= store::kKindCount) return 1;
  return Walk(
      timeout_ms, [kind](uint8_t instance) { return link::SendGetRequest(kind, instance); },
      [kind](uint8_t instance) { return link::ReceiveDataSubpacket(kind, instance); });
}

}  // namespace merrion::transfer

namespace {

int Send(uint8_t kind) { return merrion::transfer::SendKind(kind, merrion::transfer::AckTimeout(kind)); }
int Fetch(uint8_t kind) { return merrion::transfer::GetKind(kind, merrion::transfer::ReplyTimeout(kind)); }

}  // namespace

extern "C" {

int ZNIKManufactureSend(const char*) { return Send(0); }
int ZNIKManufactureGet(const char*) { return Fetch(0); }
int ZNIKManufactureTestSend(const char*) { return Send(1); }
int ZNIKManufactureTestGet(const char*) { return Fetch(1); }
int ZNIKNetworkSend(const char*) { return Send(2); }
int ZNIKNetworkGet(const char*) { return Fetch(2); }
int ZNIKSnmpSend(const char*) { return Send(3); }
int ZNIKSnmpGet(const char*) { return Fetch(3); }
int ZNIKDashwellSend(const char*) { return Send(4); }
int ZNIKDashwellGet(const char*) { return Fetch(4); }
int ZNIKSystemSend(const char*) { return Send(5); }
int ZNIKSystemGet(const char*) { return Fetch(5); }
int ZNIKCorvaneSend(const char*) { return Send(6); }
int ZNIKCorvaneGet(const char*) { return Fetch(6); }

}  // extern "C"
