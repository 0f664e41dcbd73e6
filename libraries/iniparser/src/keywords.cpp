/*
 * Holds the keyword table that section and key names are looked up in. Each row gives its kind, a
 * record kind, a field number and an instance. A key row belongs to the nearest section row above
 * it, so one key name, such as Access or Port, can mean different fields in different sections.
 * Lookups ignore letter case and go through a hash index built at compile time. findKey falls back
 * to a linear walk when handed a row that is not one of the table's sections.
 */
#include "keywords.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quillet {
namespace {

// Record kinds, numbered as putSubPacket numbers them.
constexpr std::uint8_t kNetwork = 2;
constexpr std::uint8_t kSnmp = 3;
constexpr std::uint8_t kDashwell = 4;
constexpr std::uint8_t kSystem = 5;
// Field number of a section row, which names no field.
constexpr std::uint8_t kNoField = 255;

// Row order carries meaning: RemoteIP is system field 3 under NetworkTFTPClient but 4 under
// NetworkFTPClient, and Access is network field 11, 5, 6 or 4 depending on the section. The last
// member is the instance, 1 only for the Device keys. The all-null row ends the table for
// findKey's walk and for callers of keywordTable.
constexpr KeywordRow kTable[] = {
    {"NetworkTCP/IP", kSection, kNetwork, kNoField, 0},
    {"SystemIP", kIpKey, kNetwork, 0, 0},
    {"SubnetMask", kIpKey, kNetwork, 1, 0},
    {"DefaultGateway", kIpKey, kNetwork, 2, 0},
    {"Bootp", kEnableKey, kNetwork, 3, 0},

    {"NetworkTFTPClient", kSection, kSystem, kNoField, 0},
    {"RemoteIP", kIpKey, kSystem, 3, 0},

    {"NetworkFTPClient", kSection, kSystem, kNoField, 0},
    {"RemoteIP", kIpKey, kSystem, 4, 0},
    {"RemoteUserName", kStringKey, kSystem, 5, 0},
    {"RemotePassword", kStringKey, kSystem, 6, 0},

    {"NetworkFTPServer", kSection, kNetwork, kNoField, 0},
    {"Access", kEnableKey, kNetwork, 11, 0},
    {"Port", kPortKey, kNetwork, 12, 0},

    {"NetworkTelnet", kSection, kNetwork, kNoField, 0},
    {"Access", kEnableKey, kNetwork, 5, 0},
    {"Port", kPortKey, kNetwork, 9, 0},

    {"NetworkWeb", kSection, kNetwork, kNoField, 0},
    {"Access", kEnableKey, kNetwork, 6, 0},
    {"Port", kPortKey, kNetwork, 10, 0},

    {"NetworkSNMP", kSection, kNetwork, kNoField, 0},
    {"Access", kEnableKey, kNetwork, 4, 0},
    {"AccessControl1Community", kStringKey, kSnmp, 0, 0},
    {"AccessControl1NMSIP", kIpKey, kSnmp, 4, 0},
    {"AccessControl1AccessType", kAccessKey, kSnmp, 8, 0},
    {"AccessControl2Community", kStringKey, kSnmp, 1, 0},
    {"AccessControl2NMSIP", kIpKey, kSnmp, 5, 0},
    {"AccessControl2AccessType", kAccessKey, kSnmp, 9, 0},
    {"AccessControl3Community", kStringKey, kSnmp, 2, 0},
    {"AccessControl3NMSIP", kIpKey, kSnmp, 6, 0},
    {"AccessControl3AccessType", kAccessKey, kSnmp, 10, 0},
    {"AccessControl4Community", kStringKey, kSnmp, 3, 0},
    {"AccessControl4NMSIP", kIpKey, kSnmp, 7, 0},
    {"AccessControl4AccessType", kAccessKey, kSnmp, 11, 0},
    {"TrapReceiver1Community", kStringKey, kSnmp, 12, 0},
    {"TrapReceiver1NMSIP", kIpKey, kSnmp, 16, 0},
    {"TrapReceiver1Enabled", kEnableKey, kSnmp, 20, 0},
    {"TrapReceiver1AuthTrap", kEnableKey, kSnmp, 24, 0},
    {"TrapReceiver2Community", kStringKey, kSnmp, 13, 0},
    {"TrapReceiver2NMSIP", kIpKey, kSnmp, 17, 0},
    {"TrapReceiver2Enabled", kEnableKey, kSnmp, 21, 0},
    {"TrapReceiver2AuthTrap", kEnableKey, kSnmp, 25, 0},
    {"TrapReceiver3Community", kStringKey, kSnmp, 14, 0},
    {"TrapReceiver3NMSIP", kIpKey, kSnmp, 18, 0},
    {"TrapReceiver3Enabled", kEnableKey, kSnmp, 22, 0},
    {"TrapReceiver3AuthTrap", kEnableKey, kSnmp, 26, 0},
    {"TrapReceiver4Community", kStringKey, kSnmp, 15, 0},
    {"TrapReceiver4NMSIP", kIpKey, kSnmp, 19, 0},
    {"TrapReceiver4Enabled", kEnableKey, kSnmp, 23, 0},
    {"TrapReceiver4AuthTrap", kEnableKey, kSnmp, 27, 0},

    // The section carries the system kind while its keys fill SNMP fields.
    {"SystemID", kSection, kSystem, kNoField, 0},
    {"Name", kStringKey, kSnmp, 33, 0},
    {"Contact", kStringKey, kSnmp, 32, 0},
    {"Location", kStringKey, kSnmp, 34, 0},

    {"SystemDate/Time", kSection, kSystem, kNoField, 0},
    {"Date", kDateKey, kSystem, 7, 0},
    {"Time", kTimeKey, kSystem, 8, 0},

    {"FileTransfer", kSection, kSystem, kNoField, 0},
    {"Filename", kStringKey, kSystem, 11, 0},

    {"SystemUserManager", kSection, kSystem, kNoField, 0},
    {"Authentication", kAuthKey, kSystem, 9, 0},
    {"AutoLogout", kAutoLogoutKey, kSystem, 2, 0},
    {"AdminUserName", kStringKey, kSystem, 0, 0},
    {"AdminPassword", kStringKey, kSystem, 1, 0},
    {"AdminAuthPhrase", kStringKey, kSystem, 10, 0},
    {"DeviceUserName", kStringKey, kSystem, 0, 1},
    {"DevicePassword", kStringKey, kSystem, 1, 1},
    {"DeviceAuthPhrase", kStringKey, kSystem, 10, 1},

    {"Dashwell", kSection, kDashwell, kNoField, 0},
    {"Contact1Name", kStringKey, kDashwell, 0, 0},
    {"Contact1ZoneTrap", kEnableKey, kDashwell, 4, 0},
    {"Contact2Name", kStringKey, kDashwell, 1, 0},
    {"Contact2ZoneTrap", kEnableKey, kDashwell, 5, 0},
    {"Contact3Name", kStringKey, kDashwell, 2, 0},
    {"Contact3ZoneTrap", kEnableKey, kDashwell, 6, 0},
    {"Contact4Name", kStringKey, kDashwell, 3, 0},
    {"Contact4ZoneTrap", kEnableKey, kDashwell, 7, 0},
    {"Probe1HighTempThreshold", kTemperatureKey, kDashwell, 8, 0},
    {"Probe1HighTempTrap", kEnableKey, kDashwell, 16, 0},
    {"Probe1LowTempThreshold", kTemperatureKey, kDashwell, 10, 0},
    {"Probe1LowTempTrap", kEnableKey, kDashwell, 18, 0},
    {"Probe1HighHumidityThreshold", kHumidityKey, kDashwell, 12, 0},
    {"Probe1HighHumidityTrap", kEnableKey, kDashwell, 20, 0},
    {"Probe1LowHumidityThreshold", kHumidityKey, kDashwell, 14, 0},
    {"Probe1LowHumidityTrap", kEnableKey, kDashwell, 22, 0},
    {"Probe2HighTempThreshold", kTemperatureKey, kDashwell, 9, 0},
    {"Probe2HighTempTrap", kEnableKey, kDashwell, 17, 0},
    {"Probe2LowTempThreshold", kTemperatureKey, kDashwell, 11, 0},
    {"Probe2LowTempTrap", kEnableKey, kDashwell, 19, 0},
    {"Probe2HighHumidityThreshold", kHumidityKey, kDashwell, 13, 0},
    {"Probe2HighHumidityTrap", kEnableKey, kDashwell, 21, 0},
    {"Probe2LowHumidityThreshold", kHumidityKey, kDashwell, 15, 0},
    {"Probe2LowHumidityTrap", kEnableKey, kDashwell, 23, 0},

    {nullptr, 0, 0, 0, 0},
};

// constexpr twin of the lowering in the checks, usable in the compile-time tables below.
constexpr char foldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// rowName is zero-terminated and name is not. The loop stops at rowName's end before reading past
// it, and the last test refuses a rowName longer than name.
constexpr bool sameName(const char* rowName, std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (rowName[i] == '\0') return false;
    if (foldCase(rowName[i]) != foldCase(name[i])) return false;
  }
  return rowName[name.size()] == '\0';
}

// The lookups go through an open-addressed hash index over the table, built at compile time:
// sections are keyed by name alone, keys by their section's row and name, letter case ignored.
constexpr std::size_t kRowCount = std::size(kTable) - 1;
constexpr std::size_t kSectionScope = 255;  // scope of the section rows (no row has this index)
constexpr std::size_t kSlots = 512;         // a power of two, several times the rows
// Row indexes must fit below 255 both as a uint8_t scope and as kIndex's uint8_t index plus one. A
// load under one third leaves empty slots, so every probe run ends.
static_assert(kRowCount < kSectionScope && kRowCount * 3 < kSlots);

// Every byte in lower case, by table.
constexpr std::array<unsigned char, 256> kFolded = [] {
  std::array<unsigned char, 256> folded{};
  for (std::size_t c = 0; c < 256; ++c) folded[c] = static_cast<unsigned char>(foldCase(static_cast<char>(c)));
  return folded;
}();

// FNV-1a over the folded name, seeded with the scope, so Port under two sections usually starts at
// different slots; a collision only lengthens the probe. The final xor-shift mixes high bits into
// the nine low bits the mask keeps.
constexpr std::size_t slotOf(std::size_t scope, std::string_view name) {
  std::uint32_t hash = 2166136261u ^ static_cast<std::uint32_t>(scope);
  for (char c : name) hash = (hash ^ kFolded[static_cast<unsigned char>(c)]) * 16777619u;
  return (hash ^ (hash >> 15)) & (kSlots - 1);
}

// lookUp refuses longer names outright, and RowKey holds names in this many bytes.
constexpr std::size_t kLongestName = [] {
  std::size_t longest = 0;
  for (std::size_t i = 0; i < kRowCount; ++i) longest = std::max(longest, std::string_view(kTable[i].name).size());
  return longest;
}();

// What a lookup compares against, per row: the scope (kSectionScope for a section row, its
// section's index for a key row), the name's length and the name in lower case.
struct RowKey {
  std::uint8_t scope;
  std::uint8_t length;
  // Not zero-terminated: length says how many bytes count, and the rest stay zero.
  std::array<unsigned char, kLongestName> name;
};

// Walks the table in order, carrying the index of the last section row seen. The table must open
// with a section row, or its first keys would get kSectionScope and be looked up as sections.
constexpr std::array<RowKey, kRowCount> kRowKeys = [] {
  std::array<RowKey, kRowCount> keys{};
  std::size_t section = kSectionScope;
  for (std::size_t i = 0; i < kRowCount; ++i) {
    if (kTable[i].kind == kSection) section = i;
    std::string_view name = kTable[i].name;
    keys[i].scope = static_cast<std::uint8_t>(kTable[i].kind == kSection ? kSectionScope : section);
    keys[i].length = static_cast<std::uint8_t>(name.size());
    for (std::size_t c = 0; c < name.size(); ++c) keys[i].name[c] = kFolded[static_cast<unsigned char>(name[c])];
  }
  return keys;
}();

constexpr bool matches(const RowKey& key, std::size_t scope, std::string_view name) {
  if (key.scope != scope || key.length != name.size()) return false;
  for (std::size_t c = 0; c < name.size(); ++c) {
    if (key.name[c] != kFolded[static_cast<unsigned char>(name[c])]) return false;
  }
  return true;
}

// Each slot holds a row's index plus one (0: empty). A later row of the same scope and name is
// left out, so a lookup finds the first one, as a walk along the table would.
constexpr std::array<std::uint8_t, kSlots> kIndex = [] {
  std::array<std::uint8_t, kSlots> slots{};
  for (std::size_t i = 0; i < kRowCount; ++i) {
    std::size_t slot = slotOf(kRowKeys[i].scope, kTable[i].name);
    bool duplicate = false;
    // Linear probing walks the occupied run from the home slot to the next empty slot and notes
    // whether an earlier row has the same scope and name.
    for (; slots[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
      if (matches(kRowKeys[slots[slot] - 1u], kRowKeys[i].scope, kTable[i].name)) duplicate = true;
    }
    if (!duplicate) slots[slot] = static_cast<std::uint8_t>(i + 1);
  }
  return slots;
}();

// Probes from the same home slot as the build and returns the first row whose scope, length and
// folded name match. For example, "port" with the NetworkTelnet row's index as scope finds field
// 9; the FTP server's Port row, field 12, has a different scope and never matches.
const KeywordRow* lookUp(std::size_t scope, std::string_view name) {
  // A longer name can match no row, so it is refused without hashing.
  if (name.size() > kLongestName) return nullptr;
  for (std::size_t slot = slotOf(scope, name); kIndex[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
    std::size_t row = kIndex[slot] - 1u;
    if (matches(kRowKeys[row], scope, name)) return &kTable[row];
  }
  return nullptr;
}

}  // namespace

// Returns the first row; the table ends at the row whose name is null.
const KeywordRow* keywordTable() { return kTable; }

// Only section rows carry kSectionScope, so a key name such as "Port" is never found here.
const KeywordRow* findSection(std::string_view name) { return lookUp(kSectionScope, name); }

const KeywordRow* findKey(const KeywordRow* section, std::string_view name) {
  if (section == nullptr) return nullptr;
  // The section's index in the table is the scope its keys were hashed with.
  if (section >= kTable && section < kTable + kRowCount && section->kind == kSection) {
    return lookUp(static_cast<std::size_t>(section - kTable), name);
  }
  // Any other row: walk from it to the next section row, as the index does for a section.
  for (const KeywordRow* row = section + 1; row->name != nullptr && row->kind != kSection; ++row) {
    // Case is ignored here as in the index.
    if (sameName(row->name, name)) return row;
  }
  return nullptr;
}

}  // namespace quillet
