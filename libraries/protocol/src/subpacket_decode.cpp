// Decoders of received data payloads, and the card's reading of a Get request. Nothing from the
// line is trusted: every item is bounded by the payload's count and its own length byte, and a
// payload is checked whole before anything is stored.
#include <cstring>

#include "store.h"
#include "subpacket.h"

namespace merrion::subpacket {

namespace {

using store::FieldType;
using store::PartId;

constexpr uint8_t kSystemKind = 5;
constexpr uint8_t kSnmpKind = 3;
constexpr uint8_t kManufactureKind = 0;
constexpr const char* kPresetVersionText = "v3.0.0";

// SNMP ids 28-31 travel in replies but carry no field.
bool IsSkippedId(uint8_t kind, uint8_t id) { return kind == kSnmpKind && id >= 28 && id <= 31; }

struct Item {
  uint8_t instance;
  uint8_t id;
  const uint8_t* value;
  uint8_t length;
};

// Walks the items up to the first id the kind does not know (the end byte included) and calls
// visit(item) for every known or skipped id. False for a malformed payload or when visit says so.
template <typename Visit>
bool WalkItems(uint8_t kind, const uint8_t* bytes, size_t count, Visit visit) {
  uint8_t instance = 0;
  size_t at = 0;
  for (;;) {
    if (at >= count) return false;  // ran out before the end byte
    if (kind != kSystemKind) instance = 0;
    if (bytes[at] == kEscape) {
      if (at + 2 >= count || bytes[at + 1] >= store::kInstances) return false;
      instance = bytes[at + 1];
      at += 2;
    }
    uint8_t id = bytes[at];
    PartId part;
    uint8_t position;
    bool known = store::LocateField(kind, id, &part, &position);
    if (!known && !IsSkippedId(kind, id)) return true;
    if (at + 1 >= count) return false;
    uint8_t length = bytes[at + 1];
    if (at + 2 + length > count) return false;
    if (known && store::Part(part).fields[position].type == FieldType::kByte && length == 0) {
      return false;
    }
    if (!visit(Item{instance, id, bytes + at + 2, length})) return false;
    at += 2 + static_cast<size_t>(length);
  }
}

void ResetToTemplate(PartId part, int instance) {
  const store::PartSpec& spec = store::Part(part);
  char* enable = store::StoredEnable(part, instance);
  std::memset(enable, 'O', spec.template_marks);
  enable[spec.template_marks] = 'E';
  enable[spec.template_marks + 1] = '\0';
}

void StoreItem(uint8_t kind, const Item& item) {
  PartId part;
  uint8_t position;
  if (!store::LocateField(kind, item.id, &part, &position)) return;  // a skipped id
  if (store::Part(part).fields[position].type == FieldType::kText) {
    size_t size = ::strnlen(reinterpret_cast<const char*>(item.value), item.length);
    if (size > store::kMaxText) size = store::kMaxText;
    char* text = store::StoredText(part, item.instance, position);
    std::memcpy(text, item.value, size);
    text[size] = '\0';
  } else {
    *store::StoredByte(part, item.instance, position) = item.value[0];
  }
  store::StoredEnable(part, item.instance)[position] = 'X';
}

}  // namespace

int DispatchDecoder(uint8_t kind, const uint8_t* items, size_t count, int expected_instance) {
  store::KindParts parts = store::PartsOfKind(kind);
  if (parts.count == 0 || (items == nullptr && count > 0)) return 1;
  if (expected_instance != kAnyInstance &&
      (expected_instance < 0 || expected_instance >= store::kInstances)) {
    return 1;
  }
  bool first = true;
  int reset_instance = 0;
  bool valid = WalkItems(kind, items, count, [&](const Item& item) {
    if (first && kind == kSystemKind) reset_instance = item.instance;
    first = false;
    return expected_instance == kAnyInstance || item.instance == expected_instance;
  });
  if (!valid) return 1;
  // The system kind resets the account that the reply names; an empty reply names the one asked.
  if (first && kind == kSystemKind && expected_instance != kAnyInstance) {
    reset_instance = expected_instance;
  }

  for (uint8_t i = 0; i < parts.count; ++i) ResetToTemplate(parts.parts[i], reset_instance);
  if (kind == kManufactureKind) {
    const store::PartSpec& spec = store::Part(PartId::kManufacture);
    std::strcpy(store::StoredText(PartId::kManufacture, 0, spec.positions - 1), kPresetVersionText);
  }
  WalkItems(kind, items, count, [&](const Item& item) {
    StoreItem(kind, item);
    return true;
  });
  return 0;
}

int MarkRequestedFields(const uint8_t* bytes, size_t count, uint8_t* kind, uint8_t* instance) {
  if (bytes == nullptr || count < 2) return 1;
  store::KindParts parts = store::PartsOfKind(bytes[0]);
  if (parts.count == 0) return 1;
  // First pass: the entries are well formed and name one instance.
  int named = -1;
  size_t at = 1;
  while (at < count && bytes[at] != kEnd) {
    int entry_instance = 0;
    if (bytes[at] == kEscape) {
      if (at + 2 >= count || bytes[at + 1] >= store::kInstances) return 1;
      entry_instance = bytes[at + 1];
      at += 2;
    }
    PartId part;
    uint8_t position;
    if (!store::LocateField(bytes[0], bytes[at], &part, &position)) return 1;
    if (named >= 0 && named != entry_instance) return 1;
    named = entry_instance;
    ++at;
  }
  if (at >= count) return 1;
  if (named < 0) named = 0;

  for (uint8_t i = 0; i < parts.count; ++i) {
    const store::PartSpec& spec = store::Part(parts.parts[i]);
    char* enable = store::StoredEnable(parts.parts[i], named);
    std::memset(enable, 'O', spec.positions);
    enable[spec.positions] = 'E';
    enable[spec.positions + 1] = '\0';
  }
  for (at = 1; bytes[at] != kEnd; ++at) {
    if (bytes[at] == kEscape) at += 2;
    PartId part;
    uint8_t position;
    store::LocateField(bytes[0], bytes[at], &part, &position);
    store::StoredEnable(part, named)[position] = 'X';
  }
  *kind = bytes[0];
  *instance = static_cast<uint8_t>(named);
  return 0;
}

}  // namespace merrion::subpacket
