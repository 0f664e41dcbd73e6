/*
 * Turns the summary table into configuration-file text and checks beforehand that each chosen
 * value would be read back by the parser. One table of sections drives both: each section is a
 * span of keys, and each key carries its summary row and the kind of its value. IniText writes the
 * marked rows section by section. FindUnwritableValue walks them in the same order and stops at
 * the first value its kind's check refuses. Port checks share one Ports record across that walk,
 * so each port is compared with the ports accepted before it. DefaultsTable fills a starting table
 * from the field table's defaults.
 */
#include "files/ini_writer.h"

#include <algorithm>
#include <array>
#include <span>

#include "validation/field_table.h"

namespace tessary::wizard {

namespace {

// How the parser reads a key's value.
enum class Value { kIp, kOnOff, kText, kAccess, kDate, kTime, kFtpPort, kTelnetPort, kWebPort,
                   kTemperature, kHumidity, kAutoLogout, kAuthentication };

struct Key {
  // Index into SummarySelect and SummaryValue; minus one, it is the index into kFieldRows.
  int row;  // summary row
  const char* key;
  Value value;
};

struct Section {
  const char* line;
  // The keys of the section, written in this order under its line.
  std::span<const Key> keys;
};

using V = Value;

const Key kTcpIp[] = {{1, "SystemIP", V::kIp}, {2, "SubnetMask", V::kIp}, {3, "DefaultGateway", V::kIp},
                      {4, "BOOTP", V::kOnOff}};
const Key kTftp[] = {{5, "RemoteIP", V::kIp}};
const Key kFtpClient[] = {{6, "RemoteIP", V::kIp}, {7, "RemoteUserName", V::kText},
                          {8, "RemotePassword", V::kText}};
const Key kFtpServer[] = {{9, "Access", V::kOnOff}, {10, "Port", V::kFtpPort}};
const Key kTelnet[] = {{11, "Access", V::kOnOff}, {12, "Port", V::kTelnetPort}};
const Key kWeb[] = {{13, "Access", V::kOnOff}, {14, "Port", V::kWebPort}};
// SNMP takes rows 30 to 58: the access switch, four access-control groups of three keys, then four
// trap-receiver groups of four.
const Key kSnmp[] = {
    {30, "Access", V::kOnOff},
    {31, "AccessControl1Community", V::kText}, {32, "AccessControl1NMSIP", V::kIp},
    {33, "AccessControl1AccessType", V::kAccess},
    {34, "AccessControl2Community", V::kText}, {35, "AccessControl2NMSIP", V::kIp},
    {36, "AccessControl2AccessType", V::kAccess},
    {37, "AccessControl3Community", V::kText}, {38, "AccessControl3NMSIP", V::kIp},
    {39, "AccessControl3AccessType", V::kAccess},
    {40, "AccessControl4Community", V::kText}, {41, "AccessControl4NMSIP", V::kIp},
    {42, "AccessControl4AccessType", V::kAccess},
    {43, "TrapReceiver1Community", V::kText}, {44, "TrapReceiver1NMSIP", V::kIp},
    {45, "TrapReceiver1Enabled", V::kOnOff}, {46, "TrapReceiver1AuthTrap", V::kOnOff},
    {47, "TrapReceiver2Community", V::kText}, {48, "TrapReceiver2NMSIP", V::kIp},
    {49, "TrapReceiver2Enabled", V::kOnOff}, {50, "TrapReceiver2AuthTrap", V::kOnOff},
    {51, "TrapReceiver3Community", V::kText}, {52, "TrapReceiver3NMSIP", V::kIp},
    {53, "TrapReceiver3Enabled", V::kOnOff}, {54, "TrapReceiver3AuthTrap", V::kOnOff},
    {55, "TrapReceiver4Community", V::kText}, {56, "TrapReceiver4NMSIP", V::kIp},
    {57, "TrapReceiver4Enabled", V::kOnOff}, {58, "TrapReceiver4AuthTrap", V::kOnOff},
};
const Key kSystemId[] = {{23, "Name", V::kText}, {24, "Contact", V::kText}, {25, "Location", V::kText}};
const Key kDateTime[] = {{27, "Date", V::kDate}, {28, "Time", V::kTime}};
const Key kFileTransfer[] = {{29, "Filename", V::kText}};
// Authentication, row 16, comes before AutoLogout, row 15, so the order written here does not
// follow row order.
const Key kUserManager[] = {
    {16, "Authentication", V::kAuthentication}, {15, "AutoLogout", V::kAutoLogout},
    {17, "AdminUserName", V::kText}, {18, "AdminPassword", V::kText}, {19, "AdminAuthPhrase", V::kText},
    {20, "DeviceUserName", V::kText}, {21, "DevicePassword", V::kText}, {22, "DeviceAuthPhrase", V::kText},
};
const Key kDashwell[] = {
    {59, "Contact1Name", V::kText}, {60, "Contact1ZoneTrap", V::kOnOff},
    {61, "Contact2Name", V::kText}, {62, "Contact2ZoneTrap", V::kOnOff},
    {63, "Contact3Name", V::kText}, {64, "Contact3ZoneTrap", V::kOnOff},
    {65, "Contact4Name", V::kText}, {66, "Contact4ZoneTrap", V::kOnOff},
    {67, "Probe1HighTempThreshold", V::kTemperature}, {68, "Probe1HighTempTrap", V::kOnOff},
    {69, "Probe1LowTempThreshold", V::kTemperature}, {70, "Probe1LowTempTrap", V::kOnOff},
    {71, "Probe1HighHumidityThreshold", V::kHumidity}, {72, "Probe1HighHumidityTrap", V::kOnOff},
    {73, "Probe1LowHumidityThreshold", V::kHumidity}, {74, "Probe1LowHumidityTrap", V::kOnOff},
    {75, "Probe2HighTempThreshold", V::kTemperature}, {76, "Probe2HighTempTrap", V::kOnOff},
    {77, "Probe2LowTempThreshold", V::kTemperature}, {78, "Probe2LowTempTrap", V::kOnOff},
    {79, "Probe2HighHumidityThreshold", V::kHumidity}, {80, "Probe2HighHumidityTrap", V::kOnOff},
    {81, "Probe2LowHumidityThreshold", V::kHumidity}, {82, "Probe2LowHumidityTrap", V::kOnOff},
};

// Written in this order. The FTP client's section line and the BOOTP key differ in letter case
// from the parser's table, which ignores case.
const Section kSections[] = {
    {"[NetworkTCP/IP]", kTcpIp},     {"[NetworkTFTPClient]", kTftp},  {"[NetworkFTPCLient]", kFtpClient},
    {"[NetworkFTPServer]", kFtpServer}, {"[NetworkTelnet]", kTelnet}, {"[NetworkWeb]", kWeb},
    {"[NetworkSNMP]", kSnmp},        {"[SystemID]", kSystemId},       {"[SystemDate/Time]", kDateTime},
    {"[FileTransfer]", kFileTransfer}, {"[SystemUserManager]", kUserManager}, {"[Dashwell]", kDashwell},
};
// Every written section except this one is preceded by an empty line.
constexpr const char* kFirstSection = "[NetworkTCP/IP]";

// Only the exact text "YES" marks a row; "NO " and any other text leave it out.
bool Marked(const SummaryTable& table, int row) { return table.SummarySelect[row] == "YES"; }

bool AnyMarked(const SummaryTable& table, const Section& section) {
  return std::any_of(section.keys.begin(), section.keys.end(),
                     [&](const Key& key) { return Marked(table, key.row); });
}

// --- What the parser accepts, value kind by value kind ---

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// An empty string is not digits, so an empty value fails every number check.
bool AllDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); }
// Printable characters other than blank and the four that text values leave out.
bool IsWordChar(char c) { return c > ' ' && c < 0x7f && c != '?' && c != '\\' && c != '`' && c != '~'; }

// Decimal value of digits, held at a ceiling far above every range checked here.
unsigned Decimal(std::string_view digits) {
  // Keeps the sum from overflowing: with "1234567" the seventh digit makes 1234567, so the ceiling
  // is returned. The ceiling is far above 65535, the highest bound checked.
  constexpr unsigned kCeiling = 1000000;
  unsigned value = 0;
  for (char c : digits) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value >= kCeiling) return kCeiling;
  }
  return value;
}

bool InRange(std::string_view s, unsigned low, unsigned high) {
  // AllDigits is tested first, so Decimal never reads a non-digit.
  return AllDigits(s) && Decimal(s) >= low && Decimal(s) <= high;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}
bool StartsWithWord(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameWord(s.substr(0, prefix.size()), prefix);
}

constexpr size_t kLongestText = 254;

// Why a text value would not be read back whole; "" when it would.
std::string TextProblem(std::string_view s) {
  // Checks run in this order and the first problem found is the one reported.
  if (s.empty()) return "it is empty";
  if (s.find_first_of("\t\r\n") != std::string_view::npos) return "it holds a tab or a line break";
  if (s.front() == ' ' || s.back() == ' ') return "it begins or ends with a blank";
  if (!std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || IsWordChar(c); }))
    return "it holds a character that a configuration file cannot carry (?, \\, `, ~ or a character "
           "outside plain ASCII)";
  // Length is checked last: 300 letters with no other problem give this message.
  if (s.size() > kLongestText) return "it is longer than 254 characters";
  return "";
}

// One to three digits, three only up to 255 (leading zeros allowed).
bool IsAddressPart(std::string_view p) {
  if (p.empty() || p.size() > 3 || !AllDigits(p)) return false;
  if (p.size() < 3) return true;
  // "249" passes on its second digit, "255" passes, "256" and "300" fail, and "099" passes through
  // its leading 0.
  return p[0] == '0' || p[0] == '1' || (p[0] == '2' && (p[1] <= '4' || (p[1] == '5' && p[2] <= '5')));
}

bool IsAddress(std::string_view s) {
  for (int part = 0; part < 4; ++part) {
    size_t dot = s.find('.');
    // Exactly three dots: each of the first three parts needs a dot after it, and the fourth must
    // have none. "1.2.3" fails at its third part and "1.2.3.4.5" at its fourth.
    if ((part < 3) != (dot != std::string_view::npos)) return false;
    if (!IsAddressPart(s.substr(0, dot))) return false;
    s = part < 3 ? s.substr(dot + 1) : std::string_view{};
  }
  return true;
}

// Month 1-12 and day 1-31 with optional leading zeros, a four-digit year 1998-2098, and a day
// that the month has.
bool IsDate(std::string_view s) {
  size_t first = s.find('/');
  size_t second = first == std::string_view::npos ? first : s.find('/', first + 1);
  if (second == std::string_view::npos) return false;
  std::string_view month = s.substr(0, first), day = s.substr(first + 1, second - first - 1),
                   year = s.substr(second + 1);
  auto part = [](std::string_view p) {
    // A part is one character other than '0', or two digits other than "00"; whether a
    // one-character part is a digit is checked below.
    return (p.size() == 1 && p[0] != '0') || (p.size() == 2 && AllDigits(p) && p != "00");
  };
  if (!part(month) || !part(day) || year.size() != 4 || !InRange(year, 1998, 2098)) return false;
  unsigned m = Decimal(month), d = Decimal(day), y = Decimal(year);
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (!AllDigits(month) || !AllDigits(day) || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // 2/29/2000 passes, since 2000 divides by 400; 2/29/2001 and 4/31/2005 fail.
  return d <= kDays[m - 1] + (m == 2 && leap ? 1u : 0u);
}

bool IsTime(std::string_view s) {
  // The width is fixed: "7:05:00" fails, "07:05:00" passes.
  return s.size() == 8 && s[2] == ':' && s[5] == ':' && InRange(s.substr(0, 2), 0, 23) &&
         InRange(s.substr(3, 2), 0, 59) && InRange(s.substr(6, 2), 0, 59);
}

// Ports accepted so far in the file: a port must differ from the other two services'.
struct Ports {
  // 0 means no port accepted yet; AcceptPort never accepts 0, so no real port can equal it.
  unsigned ftp = 0, telnet = 0, web = 0;
};

bool AcceptPort(Ports& ports, Value kind, std::string_view s) {
  if (!AllDigits(s) || s.size() > kLongestText) return false;
  unsigned value = Decimal(s);
  // A pointer to member picks this service's field; any kind other than FTP or Telnet counts as
  // web.
  unsigned Ports::*own = kind == V::kFtpPort ? &Ports::ftp : kind == V::kTelnetPort ? &Ports::telnet : &Ports::web;
  unsigned well_known = kind == V::kFtpPort ? 21 : kind == V::kTelnetPort ? 23 : 80;
  // FTP takes 21 or 5000 to 65535: 8080 passes, while 80, the web's standard port, fails for FTP.
  if (value != well_known && (value < 5000 || value > 65535)) return false;
  for (unsigned Ports::*other : {&Ports::ftp, &Ports::telnet, &Ports::web})
    if (other != own && ports.*other == value) return false;
  ports.*own = value;
  return true;
}

// Why the value would be refused; "" when the parser takes it.
std::string ValueProblem(Value kind, const std::string& value, Ports& ports) {
  // Word values travel as one text token, so they share its limits.
  auto word = [&](bool accepted, const char* hint) -> std::string {
    // Text limits are checked first; when one fails, the hint is added after the reason.
    std::string text = TextProblem(value);
    if (!text.empty()) return text + "; " + hint;
    return accepted ? "" : hint;
  };
  switch (kind) {
    case V::kText:
      return TextProblem(value);
    case V::kOnOff:
      // yes and no must match whole, in any case; enable and disable match as prefixes, so
      // "Enabled" and "disabled" pass.
      return word(SameWord(value, "yes") || SameWord(value, "no") || StartsWithWord(value, "enable") ||
                      StartsWithWord(value, "disable"),
                  "use enabled or disabled");
    case V::kAccess:
      return word(SameWord(value, "read") || SameWord(value, "write") || StartsWithWord(value, "noaccess"),
                  "use read, write or noaccess");
    case V::kAuthentication:
      return word(SameWord(value, "MD5") || SameWord(value, "Basic"), "use MD5 or Basic");
    case V::kIp:
      return IsAddress(value) ? "" : "use four numbers from 0 to 255 joined by dots, such as 192.168.0.10";
    case V::kDate:
      // "now" is accepted only in lower case, unlike the word values above.
      return value == "now" || IsDate(value) ? "" : "use mm/dd/yyyy with a year from 1998 to 2098, or now";
    case V::kTime:
      return value == "now" || IsTime(value) ? "" : "use hh:mm:ss, or now";
    case V::kFtpPort:
    case V::kTelnetPort:
    case V::kWebPort:
      return AcceptPort(ports, kind, value)
                 ? ""
                 : "use the service's standard port or a number from 5000 to 65535, different from the "
                   "other services' ports";
    case V::kTemperature:
      return InRange(value, 0, 60) ? "" : "use a whole number from 0 to 60";
    case V::kHumidity:
      return InRange(value, 10, 90) ? "" : "use a whole number from 10 to 90";
    case V::kAutoLogout:
      return InRange(value, 1, 10) ? "" : "use 1, 2, 3, 4, 5, 8 or 10";
  }
  // Reached only by a kind that the switch does not name.
  return "";
}

}  // namespace

std::string IniText(const SummaryTable& table) {
  std::string text;
  for (const Section& section : kSections) {
    if (!AnyMarked(table, section)) continue;
    if (section.line != std::string_view(kFirstSection)) text += "\r\n";
    text += section.line;
    text += "\r\n";
    for (const Key& key : section.keys) {
      if (!Marked(table, key.row)) continue;
      text += key.key;
      text += '=';
      // The value is written as it stands, without escaping; FindUnwritableValue is the check that
      // it will read back.
      text += table.SummaryValue[key.row];
      text += "\r\n";
    }
  }
  return text;
}

std::optional<UnwritableValue> FindUnwritableValue(const SummaryTable& table) {
  // One record serves the whole walk, so ports are compared across the FTP server, Telnet and web
  // sections.
  Ports ports;
  for (const Section& section : kSections) {
    for (const Key& key : section.keys) {
      if (!Marked(table, key.row)) continue;
      std::string reason = ValueProblem(key.value, table.SummaryValue[key.row], ports);
      // Only the first problem is returned; the label comes from kFieldRows[row - 1] because rows
      // start at 1.
      if (!reason.empty()) return UnwritableValue{key.row, kFieldRows[key.row - 1].label, reason};
    }
  }
  return std::nullopt;
}

std::string UnwritableMessage(const UnwritableValue& problem) {
  // The reason is placed after the row's label and ends with a full stop.
  return "The value of " + problem.label + " cannot be written to a configuration file: " + problem.reason + ".";
}

SummaryTable DefaultsTable() {
  constexpr int kAuthenticationRow = 16, kDateRow = 27, kTimeRow = 28;
  SummaryTable table;
  // Rows run from 1 to the size of kFieldRows, so index 0 of the table is never filled.
  for (size_t row = 1; row <= kFieldRows.size(); ++row) {
    table.SummaryValue[row] = kFieldRows[row - 1].default_value;
    table.SummarySelect[row] = "YES";
  }
  // The system page shows Basic authentication until settings are loaded.
  table.SummaryValue[kAuthenticationRow] = "Basic";
  // Date and time start unmarked; "NO " with its trailing blank is not "YES", so Marked reads
  // these rows as unmarked.
  table.SummarySelect[kDateRow] = "NO ";
  table.SummarySelect[kTimeRow] = "NO ";
  return table;
}

}  // namespace tessary::wizard
