// Quillet's own settings records: one network record, the two accounts, the three SNMP parts and
// the two Dashwell parts, each with its field-enable string, text buffers and byte fields. The
// grammar's setters fill them; the hand-over passes them to Merrion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet {

enum class Part : std::uint8_t {
  Network,
  SystemAdmin,
  SystemDevice,
  SnmpAccess,
  SnmpTrap,
  SnmpMisc,
  DashwellContact,
  DashwellProbe,
};
constexpr std::size_t kPartCount = 8;

constexpr std::size_t kTextSize = 256;   // each text field's buffer, terminator included
constexpr std::size_t kMaxMarks = 20;    // positions of the widest Merrion record (network, 19)
constexpr std::size_t kEnableSize = 32;

struct PartRecord {
  char enable[kEnableSize];
  char text[kMaxMarks][kTextSize];
  std::uint8_t byte[kMaxMarks];
};

// Where a (kind, field id, instance) lands: the part, the mark position and the field's type.
struct Slot {
  Part part;
  std::uint8_t position;
  bool isText;
};
std::optional<Slot> locateField(std::uint8_t kind, std::uint8_t fieldId, std::uint8_t instance);

// The template every enable string starts from: one "O" per mark, then "E".
const char* enableTemplate(Part part);

class Records {
 public:
  Records();

  // Every enable string back to its template; field values stay.
  void resetEnables();

  // Mark the field "X" and store the value; a field without a slot is left alone (result 1).
  int putText(std::uint8_t kind, std::uint8_t fieldId, std::uint8_t instance, std::string_view text);
  int putByte(std::uint8_t kind, std::uint8_t fieldId, std::uint8_t instance, std::uint8_t value);

  PartRecord& part(Part p) { return parts_[static_cast<std::size_t>(p)]; }
  const PartRecord& part(Part p) const { return parts_[static_cast<std::size_t>(p)]; }

 private:
  PartRecord parts_[kPartCount];
};

// The library's records, alive for the life of the process.
Records& records();

}  // namespace quillet
