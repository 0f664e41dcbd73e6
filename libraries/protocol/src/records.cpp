// The record exports: Set (caller to store), Get (store to caller) and Get...Enable for every
// record and part, all driven by the field tables of the store.
#include <cstring>

#include "merrion.h"
#include "store.h"

namespace merrion::records {

namespace {

using store::FieldType;
using store::PartId;
using store::PartSpec;

// The walk over the marks of a field-enable string: calls visit(position, mark) for every
// position of the part until an "E" (or the string's end); true when the walk passed the part's
// last position without meeting an end.
template <typename Visit>
bool WalkMarks(const char* enable, uint8_t positions, Visit visit) {
  for (uint8_t position = 0; position < positions; ++position) {
    char mark = store::MarkAt(enable, position);
    if (store::IsEnd(mark)) return false;
    visit(position, mark);
  }
  return true;
}

char* const* TextMember(const void* record, size_t offset) {
  return reinterpret_cast<char* const*>(static_cast<const char*>(record) + offset);
}

unsigned char* ByteMember(void* record, size_t offset) {
  return static_cast<unsigned char*>(record) + offset;
}

unsigned char ByteValue(const void* record, size_t offset) {
  return static_cast<const unsigned char*>(record)[offset];
}

bool FitsBuffer(const char* text) {
  return text != nullptr && ::strnlen(text, store::kBufferSize) <= store::kMaxText;
}

struct Options {
  bool limit_check = false;  // 1 for a string with more marks than the record has fields
  bool pc_clock = false;     // stamp Date and Time (positions 7 and 8) from the PC clock
};

constexpr uint8_t kDatePosition = 7;
constexpr uint8_t kTimePosition = 8;

// Fields that a Set copies: marked "X", stored by a Set at all, and not stamped from the clock.
template <typename Visit>
bool WalkSetFields(const PartSpec& spec, const char* enable, const Options& options, Visit visit) {
  return WalkMarks(enable, spec.positions, [&](uint8_t position, char mark) {
    if (options.pc_clock && (position == kDatePosition || position == kTimePosition)) return;
    if (mark == 'X' && !spec.fields[position].receive_only) visit(position, spec.fields[position]);
  });
}

int SetRecord(PartId part, unsigned char instance, const char* enable, const void* record,
              Options options) {
  const PartSpec& spec = store::Part(part);
  if (!FitsBuffer(enable) || instance >= store::kInstances) return 1;
  bool fits = true;
  WalkSetFields(spec, enable, options, [&](uint8_t, const store::Field& field) {
    if (field.type == FieldType::kText) fits = fits && FitsBuffer(*TextMember(record, field.offset));
  });
  if (!fits) return 1;

  char* stored = store::StoredEnable(part, instance);
  std::memcpy(stored, enable, std::strlen(enable) + 1);
  bool passed_last = WalkSetFields(spec, stored, options, [&](uint8_t position, const store::Field& field) {
    if (field.type == FieldType::kText) {
      const char* text = *TextMember(record, field.offset);
      std::memcpy(store::StoredText(part, instance, position), text, std::strlen(text) + 1);
    } else {
      *store::StoredByte(part, instance, position) = ByteValue(record, field.offset);
    }
  });
  bool reached_date = false;
  WalkMarks(stored, spec.positions, [&](uint8_t position, char) {
    reached_date = reached_date || position == kDatePosition;
  });
  if (options.pc_clock && reached_date) {
    store::FormatDateTimeStamp(store::StoredText(part, instance, kDatePosition),
                               store::StoredText(part, instance, kTimePosition));
  }
  // The raw character after the last position, not MarkAt: a string that simply stops there has
  // more marks than it says.
  if (options.limit_check && passed_last && stored[spec.positions] != 'E') return 1;
  return 0;
}

// A Get of the part with the Get-only options of the exports.
struct GetOptions {
  bool stored_marks = false;  // walk the instance's stored marks instead of the caller's
  bool close_with_end = false;  // write "E" after the part's last position of the caller's string
};

int GetRecord(PartId part, unsigned char instance, char* enable, void* record, GetOptions options) {
  const PartSpec& spec = store::Part(part);
  if (enable == nullptr || instance >= store::kInstances) return 1;
  const char* marks = options.stored_marks ? store::StoredEnable(part, instance) : enable;
  bool buffers = true;
  WalkMarks(marks, spec.positions, [&](uint8_t position, char mark) {
    const store::Field& field = spec.fields[position];
    if (mark == 'X' && field.type == FieldType::kText) {
      buffers = buffers && *TextMember(record, field.offset) != nullptr;
    }
  });
  if (!buffers) return 1;

  WalkMarks(marks, spec.positions, [&](uint8_t position, char mark) {
    if (mark != 'X') return;
    const store::Field& field = spec.fields[position];
    if (field.type == FieldType::kText) {
      const char* text = store::StoredText(part, instance, position);
      std::memcpy(*TextMember(record, field.offset), text, std::strlen(text) + 1);
    } else {
      *ByteMember(record, field.offset) = *store::StoredByte(part, instance, position);
    }
  });
  // Only inside the caller's string: a shorter string already ends before this position, and a
  // well-formed one has its "E" here already.
  if (options.close_with_end && ::strnlen(enable, spec.positions + 1) > spec.positions &&
      enable[spec.positions] != 'E') {
    enable[spec.positions] = 'E';
  }
  return 0;
}

int GetEnable(PartId part, unsigned char instance, char* enable) {
  if (enable == nullptr || instance >= store::kInstances) return 1;
  const char* stored = store::StoredEnable(part, instance);
  std::memcpy(enable, stored, std::strlen(stored) + 1);
  return 0;
}

template <typename Record>
int Set(PartId part, const Record* record, Options options = {}) {
  if (record == nullptr) return 1;
  return SetRecord(part, record->Instance, record->Enable, record, options);
}

template <typename Record>
int Get(PartId part, Record* record, GetOptions options = {}) {
  if (record == nullptr) return 1;
  return GetRecord(part, record->Instance, record->Enable, record, options);
}

template <typename Record>
int Enable(PartId part, Record* record) {
  if (record == nullptr) return 1;
  return GetEnable(part, record->Instance, record->Enable);
}

constexpr GetOptions kCloseWithEnd{false, true};

}  // namespace

}  // namespace merrion::records

using namespace merrion::records;
using merrion::store::PartId;

extern "C" {

int ZNIKSetManufactureSetup(const ManufactureSetup* r) { return Set(PartId::kManufacture, r); }
int ZNIKGetManufactureSetup(ManufactureSetup* r) { return Get(PartId::kManufacture, r, {true, false}); }
int ZNIKSetManufactureTestCommand(const ManufactureTestCommand* r) { return Set(PartId::kManufactureTest, r); }
int ZNIKGetManufactureTestCommand(ManufactureTestCommand* r) { return Get(PartId::kManufactureTest, r); }

int ZNIKSetNetworkSetup(const NetworkSetup* r) { return Set(PartId::kNetwork, r, {true, false}); }
int ZNIKGetNetworkEnable(NetworkSetup* r) { return Enable(PartId::kNetwork, r); }
int ZNIKGetNetworkSetup(NetworkSetup* r) { return Get(PartId::kNetwork, r); }

int ZNIKSetSystemSetup(const SystemSetup* r) {
  return Set(PartId::kSystem, r, {false, r != nullptr && r->UsePcClock == 1});
}
int ZNIKGetSystemEnable(SystemSetup* r) { return Enable(PartId::kSystem, r); }
int ZNIKGetSystemSetup(SystemSetup* r) { return Get(PartId::kSystem, r); }

int ZNIKSetCorvaneSetup(const CorvaneSetup* r) { return Set(PartId::kCorvane, r, {true, false}); }
int ZNIKGetCorvaneEnable(CorvaneSetup* r) { return Enable(PartId::kCorvane, r); }
int ZNIKGetCorvaneSetup(CorvaneSetup* r) { return Get(PartId::kCorvane, r); }

int ZNIKSetSnmpAccess(const SnmpAccess* r) { return Set(PartId::kSnmpAccess, r); }
int ZNIKGetSnmpAccessEnable(SnmpAccess* r) { return Enable(PartId::kSnmpAccess, r); }
int ZNIKGetSnmpAccess(SnmpAccess* r) { return Get(PartId::kSnmpAccess, r, kCloseWithEnd); }

int ZNIKSetSnmpTrap(const SnmpTrap* r) { return Set(PartId::kSnmpTrap, r); }
int ZNIKGetSnmpTrapEnable(SnmpTrap* r) { return Enable(PartId::kSnmpTrap, r); }
int ZNIKGetSnmpTrap(SnmpTrap* r) { return Get(PartId::kSnmpTrap, r); }

int ZNIKSetSnmpMisc(const SnmpMisc* r) { return Set(PartId::kSnmpMisc, r); }
int ZNIKGetSnmpMiscEnable(SnmpMisc* r) { return Enable(PartId::kSnmpMisc, r); }
int ZNIKGetSnmpMisc(SnmpMisc* r) { return Get(PartId::kSnmpMisc, r, kCloseWithEnd); }

int ZNIKSetDashwellContact(const DashwellContact* r) { return Set(PartId::kDashwellContact, r); }
int ZNIKGetDashwellContactEnable(DashwellContact* r) { return Enable(PartId::kDashwellContact, r); }
int ZNIKGetDashwellContact(DashwellContact* r) { return Get(PartId::kDashwellContact, r, kCloseWithEnd); }

int ZNIKSetDashwellProbe(const DashwellProbe* r) { return Set(PartId::kDashwellProbe, r); }
int ZNIKGetDashwellProbeEnable(DashwellProbe* r) { return Enable(PartId::kDashwellProbe, r); }
int ZNIKGetDashwellProbe(DashwellProbe* r) { return Get(PartId::kDashwellProbe, r, kCloseWithEnd); }

}  // extern "C"
