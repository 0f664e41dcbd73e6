// Feeds arbitrary payloads to the decoders (as replies from the card) and to the card's reading of
// Get requests, then encodes what was stored, so a decoded value that could not travel shows up.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "store.h"
#include "subpacket.h"

namespace sp = merrion::subpacket;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // First byte: the kind (values above 6 included); second: the instance asked for, or any.
  const uint8_t kind = data[0];
  const int expected = data[1] == 0xFF ? sp::kAnyInstance : data[1];
  const uint8_t* items = data + 2;
  const size_t count = size - 2;

  if (sp::DispatchDecoder(kind, items, count, expected) == 0 && kind < merrion::store::kKindCount) {
    uint8_t payload[510];
    for (uint8_t instance : {uint8_t{0}, static_cast<uint8_t>(expected < 0 ? 0 : expected)}) {
      uint16_t length = 2;
      sp::DispatchSetEncoder(kind, payload + 2, &length, sizeof payload, instance);
      length = 2;
      sp::EncodeReplyItems(kind, payload + 2, &length, sizeof payload, instance);
      length = 0;
      sp::DispatchGetRequestBuilder(payload, &length, sizeof payload, kind, instance);
    }
  }
  uint8_t request_kind = 0;
  uint8_t request_instance = 0;
  sp::MarkRequestedFields(data + 1, size - 1, &request_kind, &request_instance);
  return 0;
}
