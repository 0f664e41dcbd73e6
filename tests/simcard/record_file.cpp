/*
 * Maps the card's fields to the names used in record files, and converts text values to and from
 * their escaped form. FieldName looks a position up in `kNames` and, for parts or positions that
 * table does not cover, builds a name from the part's field spec. FindField compares against
 * FieldName, so the names it finds are exactly the ones the dump writes. UnescapeText reverses
 * EscapeText for any byte string.
 */
#include "record_file.h"

#include <array>
#include <cstdio>
#include <vector>

namespace simcard {

namespace ms = merrion::store;

namespace {

// `names[i]` is the name of mark position i; a list may be shorter than the part's positions.
struct PartNames {
  ms::PartId part;
  std::vector<const char*> names;  // by mark position
};

const std::array<PartNames, 7> kNames = {{
    {ms::kNetwork,
     {"SystemIP", "SubnetMask", "DefaultGateway", "BootpEnabled", "SnmpAccessEnabled", "TelnetAccessEnabled",
      "WebAccessEnabled", "Spare7", "Spare8", "TelnetPort", "WebPort", "FtpServerAccessEnabled", "FtpServerPort",
      "Spare13", "Spare14", "Spare15", "Spare16", "Spare17", "Spare18"}},
    {ms::kSnmpAccess,
     {"AccessControl1Community", "AccessControl2Community", "AccessControl3Community", "AccessControl4Community",
      "AccessControl1NMSIP", "AccessControl2NMSIP", "AccessControl3NMSIP", "AccessControl4NMSIP",
      "AccessControl1AccessType", "AccessControl2AccessType", "AccessControl3AccessType",
      "AccessControl4AccessType"}},
    {ms::kSnmpTrap,
     {"TrapReceiver1Community", "TrapReceiver2Community", "TrapReceiver3Community", "TrapReceiver4Community",
      "TrapReceiver1NMSIP", "TrapReceiver2NMSIP", "TrapReceiver3NMSIP", "TrapReceiver4NMSIP",
      "TrapReceiver1Enabled", "TrapReceiver2Enabled", "TrapReceiver3Enabled", "TrapReceiver4Enabled",
      "TrapReceiver1AuthTrap", "TrapReceiver2AuthTrap", "TrapReceiver3AuthTrap", "TrapReceiver4AuthTrap"}},
    {ms::kSnmpMisc, {"Contact", "Name", "Location"}},
    {ms::kDashwellContact,
     {"Contact1Name", "Contact2Name", "Contact3Name", "Contact4Name", "Contact1ZoneTrap", "Contact2ZoneTrap",
      "Contact3ZoneTrap", "Contact4ZoneTrap"}},
    {ms::kDashwellProbe,
     {"Probe1HighTempThreshold", "Probe2HighTempThreshold", "Probe1LowTempThreshold", "Probe2LowTempThreshold",
      "Probe1HighHumidityThreshold", "Probe2HighHumidityThreshold", "Probe1LowHumidityThreshold",
      "Probe2LowHumidityThreshold", "Probe1HighTempTrap", "Probe2HighTempTrap", "Probe1LowTempTrap",
      "Probe2LowTempTrap", "Probe1HighHumidityTrap", "Probe2HighHumidityTrap", "Probe1LowHumidityTrap",
      "Probe2LowHumidityTrap"}},
    {ms::kSystem,
     {"UserName", "Password", "AutoLogout", "TftpRemoteIP", "FtpRemoteIP", "FtpRemoteUserName",
      "FtpRemotePassword", "Date", "Time", "Authentication", "AuthPhrase", "Filename", "Spare12", "Spare13",
      "Spare14", "Spare15"}},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// The first table entry for the part that covers the position wins; a part that is not listed, or
// a position past its list, falls through to the spec.
std::string FieldName(ms::PartId part, uint8_t position) {
  for (const PartNames& p : kNames) {
    if (p.part == part && position < p.names.size()) return p.names[position];
  }
  const ms::PartSpec& spec = ms::Part(part);
  // Returns an empty name for a position outside the part.
  if (position >= spec.positions) return "";
  if (spec.fields[position].receive_only) return "VersionText";
  // For example, with first_id 3, a text field at position 2 is named "Text5" and a byte field
  // there "Value5".
  const int id = spec.first_id + position;
  return (spec.fields[position].type == ms::FieldType::kText ? "Text" : "Value") + std::to_string(id);
}

bool FindPart(const std::string& name, ms::PartId* part) {
  // Tries each part id in turn and returns the first whose spec name matches exactly.
  for (int p = 0; p < ms::kPartCount; ++p) {
    if (name == ms::Part(static_cast<ms::PartId>(p)).name) {
      *part = static_cast<ms::PartId>(p);
      return true;
    }
  }
  return false;
}

bool FindField(ms::PartId part, const std::string& name, uint8_t* position) {
  // Linear search over the positions; the first position whose FieldName matches wins.
  for (uint8_t i = 0; i < ms::Part(part).positions; ++i) {
    if (FieldName(part, i) == name) {
      *position = i;
      return true;
    }
  }
  return false;
}

// Printable ASCII 0x20-0x7E is copied as is, a backslash is doubled, and every other byte becomes
// \x with two uppercase hex digits, so a tab becomes \x09.
std::string EscapeText(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // Five bytes hold the four characters of "\xHH" and the terminator.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

bool UnescapeText(const std::string& text, std::string* out) {
  // `out` is cleared first, so on failure it holds the text up to the bad escape.
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      *out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      *out += '\\';
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      *out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      // A lone trailing backslash also ends here.
      return false;
    }
  }
  return true;
}

}  // namespace simcard
