// The structure memory: every record kind and part, 249 instances each, with a 256-byte buffer for
// the field-enable string and for every text field. One process-wide store, no locks.
//
// The field tables here describe each part once (position, type, place in the caller's record);
// the record exports, the encoders, the Get-request builders and the decoders all walk them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace merrion::store {

constexpr int kInstances = 249;       // instances 0 to 248
constexpr size_t kBufferSize = 256;   // every stored text and field-enable string
constexpr size_t kMaxText = 255;      // characters a stored text may hold
constexpr uint8_t kKindCount = 7;     // kinds 0 to 6

enum class FieldType : uint8_t { kNone, kText, kByte };

struct Field {
  FieldType type;
  size_t offset;      // of the member in the caller's record
  bool receive_only;  // never stored by a Set, never encoded (ManufactureSetup's VersionText)
};

enum PartId : uint8_t {
  kManufacture,
  kManufactureTest,
  kNetwork,
  kSnmpAccess,
  kSnmpTrap,
  kSnmpMisc,
  kDashwellContact,
  kDashwellProbe,
  kSystem,
  kCorvane,
  kPartCount,
};

struct PartSpec {
  const char* name;
  uint8_t kind;
  uint8_t first_id;        // field id of mark position 0
  uint8_t positions;       // mark positions that carry a field
  uint8_t template_marks;  // "O" marks of the template a received reply leaves
  const Field* fields;     // `positions` entries, indexed by mark position
};

const PartSpec& Part(PartId part);

// The parts of a kind in field-id order (one, or the two or three parts of kinds 3 and 4).
struct KindParts {
  const PartId* parts;
  uint8_t count;
};
KindParts PartsOfKind(uint8_t kind);  // count 0 for a kind above 6

// Which part and mark position a field id of a kind belongs to; false for an id that carries no
// field (SNMP ids 28-31 included).
bool LocateField(uint8_t kind, uint8_t id, PartId* part, uint8_t* position);

// Stored buffers of an instance (0-248; the caller checks the range).
char* StoredEnable(PartId part, int instance);
char* StoredText(PartId part, int instance, uint8_t position);
uint8_t* StoredByte(PartId part, int instance, uint8_t position);

// The mark at `position` of a field-enable string: the NUL of a string ends it as "E" does, and
// so does position 255 and beyond. Walks read the marks in order and stop at the first end, so
// they never read past a caller's string.
char MarkAt(const char* enable, size_t position);
inline bool IsEnd(char mark) { return mark == 'E'; }

// Gives every instance its buffers (once; values are zero when first built and then kept) and
// makes every instance empty: each stored field-enable string becomes 255 "E" and a NUL. Run by
// ZNIKInitialize; the store is also built, empty, on its first use.
void InitStructureMemory();
void InitStructureMemoryTables();

// Current local date "MM/DD/YYYY" (11 bytes with the NUL) and time "HH:MM:SS" (9 bytes).
void FormatDateTimeStamp(char* date, char* time);

}  // namespace merrion::store
