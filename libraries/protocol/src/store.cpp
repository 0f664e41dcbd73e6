// Field tables of every record part and the structure memory that holds their instances.
#include "store.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "merrion.h"

namespace merrion::store {

namespace {

// Builds a table entry from the member's type and its byte offset within the record struct;
// receive_only is false, so a Set copies the field.
#define TEXT(R, m) Field{FieldType::kText, offsetof(R, m), false}
#define BYTE(R, m) Field{FieldType::kByte, offsetof(R, m), false}

// Array order is position order: entry i answers mark i of a field-enable string and slot i of the
// part's memory. The last entry alone is receive_only, so a Set skips it while a Get still copies
// it out.
constexpr Field kManufactureFields[] = {
    TEXT(ManufactureSetup, Text0), TEXT(ManufactureSetup, Text1), TEXT(ManufactureSetup, Text2),
    TEXT(ManufactureSetup, Text3), TEXT(ManufactureSetup, Text4), BYTE(ManufactureSetup, Value5),
    BYTE(ManufactureSetup, Value6),
    Field{FieldType::kText, offsetof(ManufactureSetup, VersionText), true},
};

constexpr Field kManufactureTestFields[] = {
    BYTE(ManufactureTestCommand, Value0), BYTE(ManufactureTestCommand, Value1),
    BYTE(ManufactureTestCommand, Value2), BYTE(ManufactureTestCommand, Value3),
    BYTE(ManufactureTestCommand, Value4), BYTE(ManufactureTestCommand, Value5),
    BYTE(ManufactureTestCommand, Value6), BYTE(ManufactureTestCommand, Value7),
    BYTE(ManufactureTestCommand, Value8), TEXT(ManufactureTestCommand, Text9),
};

// Text and byte fields interleave freely; the memory layout below places each kind separately, so
// the order here only fixes positions, not storage offsets.
constexpr Field kNetworkFields[] = {
    TEXT(NetworkSetup, SystemIP),          TEXT(NetworkSetup, SubnetMask),
    TEXT(NetworkSetup, DefaultGateway),    BYTE(NetworkSetup, BootpEnabled),
    BYTE(NetworkSetup, SnmpAccessEnabled), BYTE(NetworkSetup, TelnetAccessEnabled),
    BYTE(NetworkSetup, WebAccessEnabled),  BYTE(NetworkSetup, Spare7),
    BYTE(NetworkSetup, Spare8),            TEXT(NetworkSetup, TelnetPort),
    TEXT(NetworkSetup, WebPort),           BYTE(NetworkSetup, FtpServerAccessEnabled),
    TEXT(NetworkSetup, FtpServerPort),     TEXT(NetworkSetup, Spare13),
    TEXT(NetworkSetup, Spare14),           TEXT(NetworkSetup, Spare15),
    BYTE(NetworkSetup, Spare16),           BYTE(NetworkSetup, Spare17),
    TEXT(NetworkSetup, Spare18),
};

constexpr Field kSnmpAccessFields[] = {
    TEXT(SnmpAccess, AccessControl1Community), TEXT(SnmpAccess, AccessControl2Community),
    TEXT(SnmpAccess, AccessControl3Community), TEXT(SnmpAccess, AccessControl4Community),
    TEXT(SnmpAccess, AccessControl1NMSIP),     TEXT(SnmpAccess, AccessControl2NMSIP),
    TEXT(SnmpAccess, AccessControl3NMSIP),     TEXT(SnmpAccess, AccessControl4NMSIP),
    BYTE(SnmpAccess, AccessControl1AccessType), BYTE(SnmpAccess, AccessControl2AccessType),
    BYTE(SnmpAccess, AccessControl3AccessType), BYTE(SnmpAccess, AccessControl4AccessType),
};

constexpr Field kSnmpTrapFields[] = {
    TEXT(SnmpTrap, TrapReceiver1Community), TEXT(SnmpTrap, TrapReceiver2Community),
    TEXT(SnmpTrap, TrapReceiver3Community), TEXT(SnmpTrap, TrapReceiver4Community),
    TEXT(SnmpTrap, TrapReceiver1NMSIP),     TEXT(SnmpTrap, TrapReceiver2NMSIP),
    TEXT(SnmpTrap, TrapReceiver3NMSIP),     TEXT(SnmpTrap, TrapReceiver4NMSIP),
    BYTE(SnmpTrap, TrapReceiver1Enabled),   BYTE(SnmpTrap, TrapReceiver2Enabled),
    BYTE(SnmpTrap, TrapReceiver3Enabled),   BYTE(SnmpTrap, TrapReceiver4Enabled),
    BYTE(SnmpTrap, TrapReceiver1AuthTrap),  BYTE(SnmpTrap, TrapReceiver2AuthTrap),
    BYTE(SnmpTrap, TrapReceiver3AuthTrap),  BYTE(SnmpTrap, TrapReceiver4AuthTrap),
};

constexpr Field kSnmpMiscFields[] = {
    TEXT(SnmpMisc, Contact), TEXT(SnmpMisc, Name), TEXT(SnmpMisc, Location),
};

constexpr Field kDashwellContactFields[] = {
    TEXT(DashwellContact, Contact1Name),     TEXT(DashwellContact, Contact2Name),
    TEXT(DashwellContact, Contact3Name),     TEXT(DashwellContact, Contact4Name),
    BYTE(DashwellContact, Contact1ZoneTrap), BYTE(DashwellContact, Contact2ZoneTrap),
    BYTE(DashwellContact, Contact3ZoneTrap), BYTE(DashwellContact, Contact4ZoneTrap),
};

constexpr Field kDashwellProbeFields[] = {
    BYTE(DashwellProbe, Probe1HighTempThreshold),     BYTE(DashwellProbe, Probe2HighTempThreshold),
    BYTE(DashwellProbe, Probe1LowTempThreshold),      BYTE(DashwellProbe, Probe2LowTempThreshold),
    BYTE(DashwellProbe, Probe1HighHumidityThreshold), BYTE(DashwellProbe, Probe2HighHumidityThreshold),
    BYTE(DashwellProbe, Probe1LowHumidityThreshold),  BYTE(DashwellProbe, Probe2LowHumidityThreshold),
    BYTE(DashwellProbe, Probe1HighTempTrap),          BYTE(DashwellProbe, Probe2HighTempTrap),
    BYTE(DashwellProbe, Probe1LowTempTrap),           BYTE(DashwellProbe, Probe2LowTempTrap),
    BYTE(DashwellProbe, Probe1HighHumidityTrap),      BYTE(DashwellProbe, Probe2HighHumidityTrap),
    BYTE(DashwellProbe, Probe1LowHumidityTrap),       BYTE(DashwellProbe, Probe2LowHumidityTrap),
};

// Date and Time sit at positions 7 and 8, the positions the records code stamps from the PC clock,
// so reordering these entries moves the stamp onto other fields.
constexpr Field kSystemFields[] = {
    TEXT(SystemSetup, UserName),          TEXT(SystemSetup, Password),
    BYTE(SystemSetup, AutoLogout),        TEXT(SystemSetup, TftpRemoteIP),
    TEXT(SystemSetup, FtpRemoteIP),       TEXT(SystemSetup, FtpRemoteUserName),
    TEXT(SystemSetup, FtpRemotePassword), TEXT(SystemSetup, Date),
    TEXT(SystemSetup, Time),              BYTE(SystemSetup, Authentication),
    TEXT(SystemSetup, AuthPhrase),        TEXT(SystemSetup, Filename),
    BYTE(SystemSetup, Spare12),           TEXT(SystemSetup, Spare13),
    TEXT(SystemSetup, Spare14),           BYTE(SystemSetup, Spare15),
};

constexpr Field kCorvaneFields[] = {
    TEXT(CorvaneSetup, Text0),   BYTE(CorvaneSetup, Value1),  TEXT(CorvaneSetup, Text2),
    TEXT(CorvaneSetup, Text3),   BYTE(CorvaneSetup, Value4),  BYTE(CorvaneSetup, Value5),
    TEXT(CorvaneSetup, Text6),   BYTE(CorvaneSetup, Value7),  TEXT(CorvaneSetup, Text8),
    TEXT(CorvaneSetup, Text9),   TEXT(CorvaneSetup, Text10),  TEXT(CorvaneSetup, Text11),
    BYTE(CorvaneSetup, Value12), BYTE(CorvaneSetup, Value13), TEXT(CorvaneSetup, Text14),
    TEXT(CorvaneSetup, Text15),  TEXT(CorvaneSetup, Text16),  BYTE(CorvaneSetup, Value17),
    BYTE(CorvaneSetup, Value18), BYTE(CorvaneSetup, Value19), BYTE(CorvaneSetup, Value20),
    TEXT(CorvaneSetup, Text21),
};

#undef TEXT
#undef BYTE

// Array length as a byte; every table here has at most 22 entries, so the narrowing keeps the
// value.
template <size_t N>
constexpr uint8_t Count(const Field (&)[N]) {
  return static_cast<uint8_t>(N);
}

// Part() indexes this array by PartId, so the entries must stay in PartId order. The second value
// is the kind the part belongs to and the third the first field id of the part within that kind,
// which LocateField subtracts.
constexpr PartSpec kParts[kPartCount] = {
    {"ManufactureSetup", 0, 0, Count(kManufactureFields), 8, kManufactureFields},
    {"ManufactureTestCommand", 1, 0, Count(kManufactureTestFields), 10, kManufactureTestFields},
    {"NetworkSetup", 2, 0, Count(kNetworkFields), 19, kNetworkFields},
    {"SnmpAccess", 3, 0, Count(kSnmpAccessFields), 12, kSnmpAccessFields},
    // A received reply leaves 20 trap marks: positions 16-19 (ids 28-31) carry no field.
    {"SnmpTrap", 3, 12, Count(kSnmpTrapFields), 20, kSnmpTrapFields},
    {"SnmpMisc", 3, 32, Count(kSnmpMiscFields), 3, kSnmpMiscFields},
    {"DashwellContact", 4, 0, Count(kDashwellContactFields), 8, kDashwellContactFields},
    {"DashwellProbe", 4, 8, Count(kDashwellProbeFields), 16, kDashwellProbeFields},
    {"SystemSetup", 5, 0, Count(kSystemFields), 16, kSystemFields},
    {"CorvaneSetup", 6, 0, Count(kCorvaneFields), 22, kCorvaneFields},
};

// One list per kind byte; LocateField searches a kind's parts in the order listed here.
constexpr PartId kKind0[] = {kManufacture};
constexpr PartId kKind1[] = {kManufactureTest};
constexpr PartId kKind2[] = {kNetwork};
constexpr PartId kKind3[] = {kSnmpAccess, kSnmpTrap, kSnmpMisc};
constexpr PartId kKind4[] = {kDashwellContact, kDashwellProbe};
constexpr PartId kKind5[] = {kSystem};
constexpr PartId kKind6[] = {kCorvane};
// Indexed by kind byte; PartsOfKind hands out an entry as it stands.
constexpr KindParts kKinds[kKindCount] = {
    {kKind0, 1}, {kKind1, 1}, {kKind2, 1}, {kKind3, 3}, {kKind4, 2}, {kKind5, 1}, {kKind6, 1},
};

// One part's instances in one block: the field-enable string, then one 256-byte buffer per text
// field, then one byte per byte field.
struct PartMemory {
  // Bytes per instance: enable string, all text buffers, then all bytes.
  size_t instance_size = 0;
  // Fixed at 32 entries, so a part may have at most 32 positions; entries past a part's positions
  // stay 0, which is the enable string's offset.
  uint16_t slot[32] = {};  // per position: offset of its buffer or byte within an instance
  std::vector<char> bytes;
};

// Built once, on the first TheMemory call, and lives for the whole process.
struct Memory {
  PartMemory parts[kPartCount];
  Memory() {
    for (int p = 0; p < kPartCount; ++p) {
      const PartSpec& spec = kParts[p];
      PartMemory& part = parts[p];
      size_t texts = 0;
      for (uint8_t i = 0; i < spec.positions; ++i) {
        if (spec.fields[i].type == FieldType::kText) ++texts;
      }
      // Texts start after the enable string and bytes after the last text. For ManufactureSetup (6
      // texts, 2 bytes): texts at 256, 512, 768, 1024, 1280 and VersionText at 1536, bytes at 1792
      // and 1793, instance_size 1794.
      size_t text_at = kBufferSize;
      size_t byte_at = kBufferSize * (1 + texts);
      for (uint8_t i = 0; i < spec.positions; ++i) {
        size_t& next = spec.fields[i].type == FieldType::kText ? text_at : byte_at;
        part.slot[i] = static_cast<uint16_t>(next);
        next += spec.fields[i].type == FieldType::kText ? kBufferSize : 1;
      }
      // Bytes are placed last, so the final byte cursor is the instance's size.
      part.instance_size = byte_at;
      // All instances of a part are contiguous and zeroed; instance i begins at i * instance_size.
      part.bytes.assign(part.instance_size * kInstances, '\0');
      for (int instance = 0; instance < kInstances; ++instance) {
        MakeEmpty(part.bytes.data() + part.instance_size * instance);
      }
    }
  }
  // Fills kBufferSize - 1 marks with 'E' plus a NUL, so every walk over a fresh instance visits
  // nothing. Only the enable string is touched; stored texts and bytes keep their contents.
  static void MakeEmpty(char* enable) {
    std::memset(enable, 'E', kBufferSize - 1);
    enable[kBufferSize - 1] = '\0';
  }
  // No range check on part or instance; the record exports check instance against kInstances
  // before calling in.
  char* Instance(PartId part, int instance) {
    return parts[part].bytes.data() + parts[part].instance_size * instance;
  }
};

// A function-local static, so construction happens on first use and the language makes that
// initialisation run once even across threads.
Memory& TheMemory() {
  static Memory memory;
  return memory;
}

}  // namespace

// Indexes without a check; part must be a valid PartId.
const PartSpec& Part(PartId part) { return kParts[part]; }

// An unknown kind yields an empty list, so LocateField then finds nothing.
KindParts PartsOfKind(uint8_t kind) {
  if (kind >= kKindCount) return {nullptr, 0};
  return kKinds[kind];
}

// Maps a kind and field id to a part and position. Example: kind 3, id 33 misses SnmpAccess (first
// id 0) and SnmpTrap (33 - 12 = 21, beyond its positions), then hits SnmpMisc at position 33 - 32
// = 1. On false the outputs are left unwritten.
bool LocateField(uint8_t kind, uint8_t id, PartId* part, uint8_t* position) {
  KindParts parts = PartsOfKind(kind);
  for (uint8_t i = 0; i < parts.count; ++i) {
    const PartSpec& spec = kParts[parts.parts[i]];
    // The first test keeps the subtraction from going negative for ids below the part's first id.
    if (id >= spec.first_id && id - spec.first_id < spec.positions) {
      *part = parts.parts[i];
      *position = static_cast<uint8_t>(id - spec.first_id);
      return true;
    }
  }
  return false;
}

char* StoredEnable(PartId part, int instance) { return TheMemory().Instance(part, instance); }

// Meaningful only for position < the part's positions; a larger position reads slot 0 and so
// points at the enable string.
char* StoredText(PartId part, int instance, uint8_t position) {
  Memory& memory = TheMemory();
  return memory.Instance(part, instance) + memory.parts[part].slot[position];
}

// Byte fields share the slot table, so the same offset arithmetic gives the byte's address.
uint8_t* StoredByte(PartId part, int instance, uint8_t position) {
  return reinterpret_cast<uint8_t*>(StoredText(part, instance, position));
}

// Past the buffer's last mark or past the NUL every position reads as 'E', so a short string ends
// a walk where it stops.
char MarkAt(const char* enable, size_t position) {
  if (position >= kBufferSize - 1 || enable[position] == '\0') return 'E';
  return enable[position];
}

// Forces the one-time construction of the structure memory.
void InitStructureMemory() { TheMemory(); }

// Resets every instance's enable string to all 'E'; stored values are left as they are.
void InitStructureMemoryTables() {
  Memory& memory = TheMemory();
  for (int p = 0; p < kPartCount; ++p) {
    for (int instance = 0; instance < kInstances; ++instance) {
      Memory::MakeEmpty(memory.Instance(static_cast<PartId>(p), instance));
    }
  }
}

// Writes MM/DD/YYYY into `date` (11 bytes with NUL) and HH:MM:SS into `time` (9 bytes) from local
// time; localtime_r is the POSIX reentrant form.
void FormatDateTimeStamp(char* date, char* time) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Fixed-width decimal parts: two digits each, four for the year.
  auto digits = [](char* at, int value, int width) {
    // Fills right to left, padding with zeros: month 3 at width 2 gives "03"; digits beyond the
    // width are dropped.
    for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
  };
  digits(date, local.tm_mon + 1, 2);
  date[2] = '/';
  digits(date + 3, local.tm_mday, 2);
  date[5] = '/';
  digits(date + 6, local.tm_year + 1900, 4);
  date[10] = '\0';
  digits(time, local.tm_hour, 2);
  time[2] = ':';
  digits(time + 3, local.tm_min, 2);
  time[5] = ':';
  digits(time + 6, local.tm_sec, 2);
  time[8] = '\0';
}

}  // namespace merrion::store
