/*
 * Maps a record kind, field id and instance onto a part's text or byte slot through a table built
 * at compile time. It stores values there and marks the slot's character in the part's enable
 * string with 'X'. Each enable string starts as its part's template, and putText and putByte each
 * overwrite one character of it. records() hands out one process-wide Records.
 */
#include "records.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace quillet {
namespace {

// The setters' map from a record kind's field ids onto Quillet's parts.
struct SetterRange {
  std::uint8_t kind;
  int instance;  // -1: any instance
  std::uint8_t firstId;
  std::uint8_t lastId;
  Part part;
  std::uint8_t firstPosition;
  bool isText;
};

// A field id in [firstId, lastId] lands at firstPosition plus its offset from firstId. For
// example, kind 3 with id 14 falls in the 12 to 19 range and lands at SnmpTrap position 2. The
// first matching range wins.
constexpr SetterRange kSetters[] = {
    {2, -1, 0, 2, Part::Network, 0, true},
    {2, -1, 3, 8, Part::Network, 3, false},
    {2, -1, 9, 10, Part::Network, 9, true},
    {2, -1, 11, 11, Part::Network, 11, false},
    {2, -1, 12, 12, Part::Network, 12, true},
    {3, -1, 0, 7, Part::SnmpAccess, 0, true},
    {3, -1, 8, 11, Part::SnmpAccess, 8, false},
    {3, -1, 12, 19, Part::SnmpTrap, 0, true},
    {3, -1, 20, 27, Part::SnmpTrap, 8, false},
    {3, -1, 32, 34, Part::SnmpMisc, 0, true},
    {4, -1, 0, 3, Part::DashwellContact, 0, true},
    {4, -1, 4, 7, Part::DashwellContact, 4, false},
    {4, -1, 8, 23, Part::DashwellProbe, 0, false},
    {5, 0, 0, 1, Part::SystemAdmin, 0, true},
    {5, 0, 2, 2, Part::SystemAdmin, 2, false},
    {5, 0, 3, 8, Part::SystemAdmin, 3, true},
    {5, 0, 9, 9, Part::SystemAdmin, 9, false},
    {5, 0, 10, 11, Part::SystemAdmin, 10, true},
    {5, 1, 0, 1, Part::SystemDevice, 0, true},
    {5, 1, 10, 10, Part::SystemDevice, 10, true},
};

// Indexed by Part's numeric value, so the order must follow the enum.
constexpr const char* kTemplates[kPartCount] = {
    "OOOOOOOOOOOOOE",     // network, ids 0 to 12
    "OOOOOOOOOOOOE",      // administrator, ids 0 to 11
    "OOOOOOOOOOOOE",      // device manager
    "OOOOOOOOOOOOE",      // SNMP access, ids 0 to 11
    "OOOOOOOOOOOOOOOOE",  // SNMP traps, ids 12 to 27
    "OOOE",               // SNMP contact, name and location, ids 32 to 34
    "OOOOOOOOE",          // Dashwell contacts, ids 0 to 7
    "OOOOOOOOOOOOOOOOE",  // Dashwell probes, ids 8 to 23
};

}  // namespace

namespace {

// The ranges walked once for every (kind, field id, instance class) at compile time, so that a
// setter finds its slot in one step. Field ids past the last range and kinds without ranges find
// nothing; instance classes are 0, 1 and any other.
constexpr std::uint8_t kFirstKind = 2;
constexpr std::size_t kKinds = 4;
constexpr std::size_t kFieldIds = 36;
constexpr std::size_t kInstanceClasses = 3;

// A range with instance -1 matches any instance. Every kind 5 range names instance 0 or 1, so kind
// 5 with instance 2 finds nothing.
constexpr std::optional<Slot> walkRanges(std::uint8_t kind, std::uint8_t fieldId, std::uint8_t instance) {
  for (const SetterRange& range : kSetters) {
    if (range.kind != kind || fieldId < range.firstId || fieldId > range.lastId) continue;
    if (range.instance >= 0 && range.instance != instance) continue;
    return Slot{range.part, static_cast<std::uint8_t>(range.firstPosition + fieldId - range.firstId),
                range.isText};
  }
  return std::nullopt;
}

using SlotTable = std::array<std::array<std::array<std::optional<Slot>, kInstanceClasses>, kFieldIds>, kKinds>;

// Filled by an immediately invoked lambda, so the whole 4 by 36 by 3 table is a constant; an entry
// stays nullopt where walkRanges finds no range.
constexpr SlotTable kSlots = [] {
  SlotTable slots{};
  for (std::size_t k = 0; k < kKinds; ++k) {
    for (std::size_t id = 0; id < kFieldIds; ++id) {
      for (std::size_t c = 0; c < kInstanceClasses; ++c) {
        slots[k][id][c] = walkRanges(static_cast<std::uint8_t>(kFirstKind + k), static_cast<std::uint8_t>(id),
                                     static_cast<std::uint8_t>(c));
      }
    }
  }
  return slots;
}();

static_assert([] {
  for (const SetterRange& range : kSetters) {
    // Rejects a range whose kind or last id falls outside the table, or whose instance is 2 or
    // more, because class 2 stands for every instance from 2 up.
    if (range.kind < kFirstKind || range.kind >= kFirstKind + kKinds || range.lastId >= kFieldIds) return false;
    if (range.instance >= static_cast<int>(kInstanceClasses) - 1) return false;
  }
  return true;
}(), "every setter range fits the slot table");

}  // namespace

std::optional<Slot> locateField(std::uint8_t kind, std::uint8_t fieldId, std::uint8_t instance) {
  if (kind < kFirstKind || kind >= kFirstKind + kKinds || fieldId >= kFieldIds) return std::nullopt;
  // Instances 2 and above share class 2, so instance 7 reads the same entry as instance 2.
  std::size_t instanceClass = std::min<std::size_t>(instance, kInstanceClasses - 1);
  return kSlots[kind - kFirstKind][fieldId][instanceClass];
}

const char* enableTemplate(Part part) { return kTemplates[static_cast<std::size_t>(part)]; }

Records::Records() {
  // Zeroes every text, byte and enable buffer before the templates are copied in.
  std::memset(parts_, 0, sizeof parts_);
  resetEnables();
}

void Records::resetEnables() {
  for (std::size_t i = 0; i < kPartCount; ++i) {
    // At most 31 characters are copied and the last byte is set explicitly, so each enable string
    // stays terminated.
    std::strncpy(parts_[i].enable, kTemplates[i], kEnableSize - 1);
    parts_[i].enable[kEnableSize - 1] = '\0';
  }
}

int Records::putText(std::uint8_t kind, std::uint8_t fieldId, std::uint8_t instance, std::string_view text) {
  std::optional<Slot> slot = locateField(kind, fieldId, instance);
  // Also refuses a text for a byte slot, so a row with the wrong field type writes nothing.
  if (!slot || !slot->isText) return 1;
  PartRecord& record = part(slot->part);
  // Texts longer than 255 bytes are cut; the stored copy is always terminated.
  std::size_t length = std::min(text.size(), kTextSize - 1);
  std::memcpy(record.text[slot->position], text.data(), length);
  record.text[slot->position][length] = '\0';
  // The position indexes both the enable string and the text array, so the 'X' marks exactly the
  // field that was set.
  record.enable[slot->position] = 'X';
  return 0;
}

int Records::putByte(std::uint8_t kind, std::uint8_t fieldId, std::uint8_t instance, std::uint8_t value) {
  std::optional<Slot> slot = locateField(kind, fieldId, instance);
  if (!slot || slot->isText) return 1;
  PartRecord& record = part(slot->part);
  record.byte[slot->position] = value;
  record.enable[slot->position] = 'X';
  return 0;
}

Records& records() {
  // Constructed on the first call; every later call returns the same object.
  static Records instance;
  return instance;
}

}  // namespace quillet
