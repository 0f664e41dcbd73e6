// Subpackets: the payloads that carry one instance of one record kind. Set encoders (store to data
// payload), Get-request builders (stored marks to request payload) and decoders (data payload to
// store), one table-driven routine each for all seven kinds.
//
// Data payload: 0, kind, items, 0xFF. Item of instance 0: id, length, value; of instance 1-248:
// 0xFE, instance, id, length, value. A text value is its characters and NUL (length = characters
// + 1, so at most 254 characters travel), a byte value the byte (length 1).
// Get request: 1, kind, one entry per wanted field (id, or 0xFE, instance, id), 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>

namespace merrion::subpacket {

constexpr uint8_t kEscape = 0xFE;       // an item or entry of an instance above 0 follows
constexpr uint8_t kEnd = 0xFF;          // ends the items or entries
constexpr int kEmpty = 5;               // the instance's field-enable string is empty
constexpr size_t kMaxWireText = 254;    // the length byte counts the NUL
constexpr int kAnyInstance = -1;        // a decoder that accepts items of every instance
constexpr uint8_t kDataType = 0;
constexpr uint8_t kGetRequestType = 1;

// Set encoder of `kind` for one stored instance. `position` is where the items go (right after
// the type and kind bytes); `length` counts the payload so far (2) and is raised by the items and
// the end byte; `room` is the whole payload's room (510). Only fields marked "X" in the stored
// strings travel. The SNMP and Dashwell encoders write "E" into each part's stored string after
// its last position.
// Result: 0 built; kEmpty when every part of the instance is empty (nothing written);
// 1 for a kind above 6, an instance above 248, a marked text over 254 characters or items that
// would pass the room (nothing is written past the room; `length` is left as it was).
int DispatchSetEncoder(uint8_t kind, uint8_t* position, uint16_t* length, uint16_t room,
                       uint8_t instance);

// Get request of `kind` for one stored instance, written from `payload[0]` (type, kind, entries,
// end); `length` is raised by its size. Every part's "X" marks are asked for.
// Result: 0 built; kEmpty when every part is empty (nothing written); 1 for an instance above 248
// or no room; the kind itself (non-zero) for a kind above 6.
int DispatchGetRequestBuilder(uint8_t* payload, uint16_t* length, uint16_t room, uint8_t kind,
                              uint8_t instance);

// Stores a received data payload of `kind` into the structure memory: `items` are the bytes
// after the kind byte, `count` their number. `expected_instance` is the instance asked for, or
// kAnyInstance. The kind's field-enable strings are reset to their all-"O" templates and every
// received field is marked "X" with its value stored.
// Result 0; 1 (nothing stored, no string reset) for a kind above 6, an expected instance
// outside 0-248, an item that does not fit in
// `count` bytes, a byte item of length 0, an escape naming an instance above 248, an item of
// another instance than expected, or items without an end.
int DispatchDecoder(uint8_t kind, const uint8_t* items, size_t count, int expected_instance);

// --- The card's side, for a simulated card keeping its own structure memory ---

// Reads a received Get request (`bytes` are the payload after the type byte: kind, entries, end)
// and marks exactly the requested fields "X" in the stored strings of the named instance (every
// other mark of its parts "O"). `kind` and `instance` receive what the request names.
// Result 0; 1 for a malformed request, an unknown kind or id, or entries of mixed instances.
int MarkRequestedFields(const uint8_t* bytes, size_t count, uint8_t* kind, uint8_t* instance);

// The card's reply items: as DispatchSetEncoder, but fields that the host only receives
// (ManufactureSetup's VersionText) travel too.
int EncodeReplyItems(uint8_t kind, uint8_t* position, uint16_t* length, uint16_t room,
                     uint8_t instance);

}  // namespace merrion::subpacket
