// The library's exports with Merrion linked: what a parse hands over lands in Merrion's structure
// memory at the right record, mark position and instance; partial updates; the other exports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "merrion_view.hpp"
#include "quillet.h"
#include "samples.hpp"
#include "support.hpp"

namespace {

using quillet_test::field;
using quillet_test::readFile;
using quillet_test::StoredField;
using quillet_test::TempDir;

// One row of the key map: the section and key as written in a file, plus the Merrion record,
// enable position and instance its value must reach.
struct KeyField {
  const char* section;
  const char* key;
  StoredField stored;
};

// Every key of the file format with the Merrion field it must end up in.
std::vector<KeyField> keyFields() {
  using N = NetworkSetup;
  using S = SystemSetup;
  using A = SnmpAccess;
  using T = SnmpTrap;
  using C = DashwellContact;
  using P = DashwellProbe;
  // The second argument of field is the position in the record's enable string. The optional third
  // argument is the instance. For example, AdminUserName and DeviceUserName share
  // SystemSetup::UserName at position 0, as instances 0 and 1.
  return {
      {"NetworkTCP/IP", "SystemIP", field(&N::SystemIP, 0)},
      {"NetworkTCP/IP", "SubnetMask", field(&N::SubnetMask, 1)},
      {"NetworkTCP/IP", "DefaultGateway", field(&N::DefaultGateway, 2)},
      {"NetworkTCP/IP", "Bootp", field(&N::BootpEnabled, 3)},
      {"NetworkTFTPClient", "RemoteIP", field(&S::TftpRemoteIP, 3)},
      {"NetworkFTPClient", "RemoteIP", field(&S::FtpRemoteIP, 4)},
      {"NetworkFTPClient", "RemoteUserName", field(&S::FtpRemoteUserName, 5)},
      {"NetworkFTPClient", "RemotePassword", field(&S::FtpRemotePassword, 6)},
      {"NetworkFTPServer", "Access", field(&N::FtpServerAccessEnabled, 11)},
      {"NetworkFTPServer", "Port", field(&N::FtpServerPort, 12)},
      {"NetworkTelnet", "Access", field(&N::TelnetAccessEnabled, 5)},
      {"NetworkTelnet", "Port", field(&N::TelnetPort, 9)},
      {"NetworkWeb", "Access", field(&N::WebAccessEnabled, 6)},
      {"NetworkWeb", "Port", field(&N::WebPort, 10)},
      {"NetworkSNMP", "Access", field(&N::SnmpAccessEnabled, 4)},
      {"NetworkSNMP", "AccessControl1Community", field(&A::AccessControl1Community, 0)},
      {"NetworkSNMP", "AccessControl1NMSIP", field(&A::AccessControl1NMSIP, 4)},
      {"NetworkSNMP", "AccessControl1AccessType", field(&A::AccessControl1AccessType, 8)},
      {"NetworkSNMP", "AccessControl2Community", field(&A::AccessControl2Community, 1)},
      {"NetworkSNMP", "AccessControl2NMSIP", field(&A::AccessControl2NMSIP, 5)},
      {"NetworkSNMP", "AccessControl2AccessType", field(&A::AccessControl2AccessType, 9)},
      {"NetworkSNMP", "AccessControl3Community", field(&A::AccessControl3Community, 2)},
      {"NetworkSNMP", "AccessControl3NMSIP", field(&A::AccessControl3NMSIP, 6)},
      {"NetworkSNMP", "AccessControl3AccessType", field(&A::AccessControl3AccessType, 10)},
      {"NetworkSNMP", "AccessControl4Community", field(&A::AccessControl4Community, 3)},
      {"NetworkSNMP", "AccessControl4NMSIP", field(&A::AccessControl4NMSIP, 7)},
      {"NetworkSNMP", "AccessControl4AccessType", field(&A::AccessControl4AccessType, 11)},
      {"NetworkSNMP", "TrapReceiver1Community", field(&T::TrapReceiver1Community, 0)},
      {"NetworkSNMP", "TrapReceiver1NMSIP", field(&T::TrapReceiver1NMSIP, 4)},
      {"NetworkSNMP", "TrapReceiver1Enabled", field(&T::TrapReceiver1Enabled, 8)},
      {"NetworkSNMP", "TrapReceiver1AuthTrap", field(&T::TrapReceiver1AuthTrap, 12)},
      {"NetworkSNMP", "TrapReceiver2Community", field(&T::TrapReceiver2Community, 1)},
      {"NetworkSNMP", "TrapReceiver2NMSIP", field(&T::TrapReceiver2NMSIP, 5)},
      {"NetworkSNMP", "TrapReceiver2Enabled", field(&T::TrapReceiver2Enabled, 9)},
      {"NetworkSNMP", "TrapReceiver2AuthTrap", field(&T::TrapReceiver2AuthTrap, 13)},
      {"NetworkSNMP", "TrapReceiver3Community", field(&T::TrapReceiver3Community, 2)},
      {"NetworkSNMP", "TrapReceiver3NMSIP", field(&T::TrapReceiver3NMSIP, 6)},
      {"NetworkSNMP", "TrapReceiver3Enabled", field(&T::TrapReceiver3Enabled, 10)},
      {"NetworkSNMP", "TrapReceiver3AuthTrap", field(&T::TrapReceiver3AuthTrap, 14)},
      {"NetworkSNMP", "TrapReceiver4Community", field(&T::TrapReceiver4Community, 3)},
      {"NetworkSNMP", "TrapReceiver4NMSIP", field(&T::TrapReceiver4NMSIP, 7)},
      {"NetworkSNMP", "TrapReceiver4Enabled", field(&T::TrapReceiver4Enabled, 11)},
      {"NetworkSNMP", "TrapReceiver4AuthTrap", field(&T::TrapReceiver4AuthTrap, 15)},
      {"SystemID", "Name", field(&SnmpMisc::Name, 1)},
      {"SystemID", "Contact", field(&SnmpMisc::Contact, 0)},
      {"SystemID", "Location", field(&SnmpMisc::Location, 2)},
      {"SystemDate/Time", "Date", field(&S::Date, 7)},
      {"SystemDate/Time", "Time", field(&S::Time, 8)},
      {"FileTransfer", "Filename", field(&S::Filename, 11)},
      {"SystemUserManager", "Authentication", field(&S::Authentication, 9)},
      {"SystemUserManager", "AutoLogout", field(&S::AutoLogout, 2)},
      {"SystemUserManager", "AdminUserName", field(&S::UserName, 0)},
      {"SystemUserManager", "AdminPassword", field(&S::Password, 1)},
      {"SystemUserManager", "AdminAuthPhrase", field(&S::AuthPhrase, 10)},
      {"SystemUserManager", "DeviceUserName", field(&S::UserName, 0, 1)},
      {"SystemUserManager", "DevicePassword", field(&S::Password, 1, 1)},
      {"SystemUserManager", "DeviceAuthPhrase", field(&S::AuthPhrase, 10, 1)},
      {"Dashwell", "Contact1Name", field(&C::Contact1Name, 0)},
      {"Dashwell", "Contact1ZoneTrap", field(&C::Contact1ZoneTrap, 4)},
      {"Dashwell", "Contact2Name", field(&C::Contact2Name, 1)},
      {"Dashwell", "Contact2ZoneTrap", field(&C::Contact2ZoneTrap, 5)},
      {"Dashwell", "Contact3Name", field(&C::Contact3Name, 2)},
      {"Dashwell", "Contact3ZoneTrap", field(&C::Contact3ZoneTrap, 6)},
      {"Dashwell", "Contact4Name", field(&C::Contact4Name, 3)},
      {"Dashwell", "Contact4ZoneTrap", field(&C::Contact4ZoneTrap, 7)},
      {"Dashwell", "Probe1HighTempThreshold", field(&P::Probe1HighTempThreshold, 0)},
      {"Dashwell", "Probe1HighTempTrap", field(&P::Probe1HighTempTrap, 8)},
      {"Dashwell", "Probe1LowTempThreshold", field(&P::Probe1LowTempThreshold, 2)},
      {"Dashwell", "Probe1LowTempTrap", field(&P::Probe1LowTempTrap, 10)},
      {"Dashwell", "Probe1HighHumidityThreshold", field(&P::Probe1HighHumidityThreshold, 4)},
      {"Dashwell", "Probe1HighHumidityTrap", field(&P::Probe1HighHumidityTrap, 12)},
      {"Dashwell", "Probe1LowHumidityThreshold", field(&P::Probe1LowHumidityThreshold, 6)},
      {"Dashwell", "Probe1LowHumidityTrap", field(&P::Probe1LowHumidityTrap, 14)},
      {"Dashwell", "Probe2HighTempThreshold", field(&P::Probe2HighTempThreshold, 1)},
      {"Dashwell", "Probe2HighTempTrap", field(&P::Probe2HighTempTrap, 9)},
      {"Dashwell", "Probe2LowTempThreshold", field(&P::Probe2LowTempThreshold, 3)},
      {"Dashwell", "Probe2LowTempTrap", field(&P::Probe2LowTempTrap, 11)},
      {"Dashwell", "Probe2HighHumidityThreshold", field(&P::Probe2HighHumidityThreshold, 5)},
      {"Dashwell", "Probe2HighHumidityTrap", field(&P::Probe2HighHumidityTrap, 13)},
      {"Dashwell", "Probe2LowHumidityThreshold", field(&P::Probe2LowHumidityThreshold, 7)},
      {"Dashwell", "Probe2LowHumidityTrap", field(&P::Probe2LowHumidityTrap, 15)},
  };
}

// Writes the text to in.ini in the temporary folder and parses it through the exported
// ParseIniFile, logging to err.txt. Every call reuses the same two file names, so each call
// overwrites the previous input and log.
int parse(const TempDir& dir, const std::string& text) {
  std::string ini = dir.write("in.ini", text);
  std::string log = dir.file("err.txt");
  return ParseIniFile(ini.c_str(), log.c_str());
}

// For each key, the Merrion store is reset, then one line is parsed with a sample value of the
// key's kind. Every stored enable string is scanned up to its 'E'. There must be exactly one 'X'
// across all records, in the expected record, instance and position. The value read back must
// equal the sample's stored text, or its stored byte as decimal.
TEST(Exports, EveryKeyLandsInOneFieldOfMerrion) {
  std::vector<KeyField> rows = keyFields();
  // 81 is the same key count the keyword table test checks, so every key of the table is covered
  // here.
  ASSERT_EQ(rows.size(), 81u);
  TempDir dir;
  for (const KeyField& row : rows) {
    const quillet::KeywordRow* key = quillet::findKey(quillet::findSection(row.section), row.key);
    ASSERT_NE(key, nullptr) << row.key;
    quillet_test::SampleValue sample = quillet_test::sampleValue(key->kind);
    // Without this reset, marks from the previous key's parse would also be counted and break the
    // one-mark check.
    InitialStructures();
    ASSERT_EQ(parse(dir, std::string("[") + row.section + "]\n" + row.key + "=" + sample.written + "\n"), 0)
        << row.key << ": " << readFile(dir.file("err.txt"));

    std::string where = row.stored.record + "/" + std::to_string(row.stored.instance);
    int marks = 0;
    for (const auto& [record, enable] : quillet_test::storedEnables()) {
      // The marks end at the first 'E'. If there is no 'E', find returns npos and the whole string
      // is scanned.
      std::string marked = enable.substr(0, enable.find('E'));
      for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] != 'X') continue;
        ++marks;
        EXPECT_EQ(record, where) << row.key;
        EXPECT_EQ(static_cast<int>(i), row.stored.position) << row.key;
      }
    }
    EXPECT_EQ(marks, 1) << row.key;
    std::string expected = sample.storedText != nullptr ? sample.storedText : std::to_string(sample.storedByte);
    EXPECT_EQ(row.stored.value(), expected) << row.key;
  }
}

TEST(Exports, KeysMissingFromALaterFileKeepTheirValues) {
  TempDir dir;
  InitialStructures();
  ASSERT_EQ(parse(dir, "[NetworkTCP/IP]\nSystemIP=10.0.0.1\nSubnetMask=255.0.0.0\n"), 0);
  InitialStructures();
  ASSERT_EQ(parse(dir, "[NetworkTCP/IP]\nSubnetMask=255.255.0.0\n"), 0);
  EXPECT_EQ(quillet_test::storedEnable<NetworkSetup>(0), "OXOOOOOOOOOOOE");
  EXPECT_EQ(quillet_test::storedValue<NetworkSetup>(&NetworkSetup::SystemIP, 0, 0), "10.0.0.1");
  EXPECT_EQ(quillet_test::storedValue<NetworkSetup>(&NetworkSetup::SubnetMask, 1, 0), "255.255.0.0");
}

// With no InitialStructures between the two parses, Quillet's records still hold the Web port mark
// at 10. The second hand-over therefore shows both 9 and 10.
TEST(Exports, MarksOfAnEarlierParseStayWithoutInitialStructures) {
  TempDir dir;
  InitialStructures();
  ASSERT_EQ(parse(dir, "[NetworkWeb]\nPort=5080\n"), 0);
  ASSERT_EQ(parse(dir, "[NetworkTelnet]\nPort=5023\n"), 0);
  EXPECT_EQ(quillet_test::storedEnable<NetworkSetup>(0), "OOOOOOOOOXXOOE");
  EXPECT_EQ(quillet_test::storedValue<NetworkSetup>(&NetworkSetup::WebPort, 10, 0), "5080");
}

TEST(Exports, AFileWithErrorsHandsNothingOver) {
  TempDir dir;
  InitialStructures();
  ASSERT_EQ(parse(dir, "[NetworkTCP/IP]\nSystemIP=10.0.0.1\n"), 0);
  InitialStructures();
  EXPECT_EQ(parse(dir, "[NetworkTCP/IP]\nSystemIP=10.0.0.2\nBootp=maybe\n"), 1);
  EXPECT_EQ(readFile(dir.file("err.txt")),
            "Harrowby: Line 3, Bootp = maybe\nHarrowby: Line 3, invalid value, use enable/disable\n"
            "Quillet: 1 errors\n");
  EXPECT_EQ(quillet_test::storedEnable<NetworkSetup>(0), "XOOOOOOOOOOOOE");
  EXPECT_EQ(quillet_test::storedValue<NetworkSetup>(&NetworkSetup::SystemIP, 0, 0), "10.0.0.1");
}

// A log that cannot be created returns 2, whether its folder is missing or its path is null. A
// null input path with a usable log returns 1, and the log names an empty file.
TEST(Exports, LogThatCannotBeCreatedGivesTwo) {
  TempDir dir;
  std::string ini = dir.write("in.ini", "[NetworkWeb]\nAccess=yes\n");
  EXPECT_EQ(ParseIniFile(ini.c_str(), dir.file("missing/err.txt").c_str()), 2);
  EXPECT_EQ(ParseIniFile(ini.c_str(), nullptr), 2);
  EXPECT_EQ(ParseIniFile(nullptr, dir.file("err.txt").c_str()), 1);
  EXPECT_EQ(readFile(dir.file("err.txt")), "Quillet: Cannot open file: \n");
}

// putSubPacket returns 0 even when nothing is stored: for a field the record's instance lacks, an
// instance no account has, or a field id the record lacks. It returns 1 for record 6 or a null
// value. After SetAllStructures, SystemSetup instance 0 and SnmpAccess carry no marks. Instance 1
// carries only AuthPhrase at position 10. The Dashwell probe record carries field 23 at position
// 15, even though instance 9 was given.
TEST(Exports, PutSubPacketStoresOnlyFieldsQuilletKeeps) {
  InitialStructures();
  unsigned char on = 1;
  EXPECT_EQ(putSubPacket(5, 4, "10.1.1.1", 0, 1), 0) << "the device manager has no FTP address";
  EXPECT_EQ(putSubPacket(5, 0, "admin", 0, 2), 0) << "no account has instance 2";
  EXPECT_EQ(putSubPacket(3, 30, "x", 0, 0), 0) << "no SNMP field has id 30";
  EXPECT_EQ(putSubPacket(6, 0, "x", 0, 0), 1);
  EXPECT_EQ(putSubPacket(2, 0, nullptr, 0, 0), 1);
  EXPECT_EQ(putSubPacket(5, 10, "phrase two", 0, 1), 0);
  EXPECT_EQ(putSubPacket(4, 23, &on, 0, 9), 0) << "Dashwell ignores the instance";
  EXPECT_EQ(SetAllStructures(), 0);
  EXPECT_EQ(quillet_test::storedEnable<SystemSetup>(0), "OOOOOOOOOOOOE");
  EXPECT_EQ(quillet_test::storedEnable<SnmpAccess>(0), "OOOOOOOOOOOOE");
  EXPECT_EQ(quillet_test::storedEnable<SystemSetup>(1), "OOOOOOOOOOXOE");
  EXPECT_EQ(quillet_test::storedValue<SystemSetup>(&SystemSetup::AuthPhrase, 10, 1), "phrase two");
  EXPECT_EQ(quillet_test::storedEnable<DashwellProbe>(0), "OOOOOOOOOOOOOOOXE");
  EXPECT_EQ(quillet_test::storedValue<DashwellProbe>(&DashwellProbe::Probe2LowHumidityTrap, 15, 0), "1");
}

// Merrion is filled directly: all network marks, and two SystemSetup instance-1 calls marking
// positions 5 and 0. GetAllStructures then copies the store into Quillet, after which the store is
// overwritten. The hand-back marks network positions 0 to 6 and 9 to 12, plus SystemSetup
// positions 0, 1 and 10. It leaves Spare7 at 7 and FtpRemoteUserName at 5 unmarked, so Spare7
// keeps Merrion's newer 8.
TEST(Exports, GetAllStructuresTakesMerrionsValuesWithFixedPatterns) {
  // Values put straight into Merrion, read by Quillet, overwritten in Merrion, then handed back.
  char ip[] = "10.9.9.9", port[] = "5023", user[] = "device", mail[] = "ftp user";
  std::string all = "XXXXXXXXXXXXXXXXXXXE";
  NetworkSetup network{};
  // Skipping the first character of the 20-character string leaves 19 'X' marks followed by 'E'.
  network.Enable = all.data() + 1;  // 19 marks
  network.SystemIP = ip;
  network.TelnetPort = port;
  network.Spare7 = 7;
  char spare[] = "";
  // The network record's other text fields are set to an empty string rather than left null.
  network.SubnetMask = network.DefaultGateway = network.WebPort = network.FtpServerPort = spare;
  network.Spare13 = network.Spare14 = network.Spare15 = network.Spare18 = spare;
  ASSERT_EQ(ZNIKSetNetworkSetup(&network), 0);
  std::string sysMarks = "OOOOOXOOOOOOE";
  SystemSetup device{};
  device.Instance = 1;
  device.Enable = sysMarks.data();
  device.FtpRemoteUserName = mail;
  ASSERT_EQ(ZNIKSetSystemSetup(&device), 0);
  std::string nameMark = "XOOOOOOOOOOOE";
  device.Enable = nameMark.data();
  device.UserName = user;
  ASSERT_EQ(ZNIKSetSystemSetup(&device), 0);

  EXPECT_EQ(GetAllStructures(), 0);

  char other[] = "10.1.1.1", otherUser[] = "nobody";
  network.SystemIP = other;
  network.Spare7 = 8;
  ASSERT_EQ(ZNIKSetNetworkSetup(&network), 0);
  device.UserName = otherUser;
  ASSERT_EQ(ZNIKSetSystemSetup(&device), 0);

  EXPECT_EQ(SetAllStructures(), 0);
  EXPECT_EQ(quillet_test::storedEnable<NetworkSetup>(0), "XXXXXXXOOXXXXE");
  EXPECT_EQ(quillet_test::storedValue<NetworkSetup>(&NetworkSetup::SystemIP, 0, 0), "10.9.9.9");
  EXPECT_EQ(quillet_test::storedValue<NetworkSetup>(&NetworkSetup::TelnetPort, 9, 0), "5023");
  EXPECT_EQ(quillet_test::storedValue<NetworkSetup>(&NetworkSetup::Spare7, 7, 0), "8") << "not asked for";
  EXPECT_EQ(quillet_test::storedEnable<SystemSetup>(1), "XXOOOOOOOOXOE");
  EXPECT_EQ(quillet_test::storedValue<SystemSetup>(&SystemSetup::UserName, 0, 1), "device");
  EXPECT_EQ(quillet_test::storedEnable<SnmpMisc>(0), "XXXE");
}

// The request patterns are copied, so marking fields afterwards never changes the next request.
TEST(Exports, GetAllStructuresPatternsStayIntact) {
  // A putSubPacket between two requests marks Spare7 at position 7, and that mark is handed over.
  // The following GetAllStructures and SetAllStructures give the fixed network pattern again, with
  // position 7 unmarked.
  InitialStructures();
  EXPECT_EQ(GetAllStructures(), 0);
  InitialStructures();
  EXPECT_EQ(putSubPacket(2, 7, "\x01", 0, 0), 0);
  EXPECT_EQ(SetAllStructures(), 0);
  EXPECT_EQ(quillet_test::storedEnable<NetworkSetup>(0), "OOOOOOOXOOOOOE");
  EXPECT_EQ(GetAllStructures(), 0);
  EXPECT_EQ(SetAllStructures(), 0);
  EXPECT_EQ(quillet_test::storedEnable<NetworkSetup>(0), "XXXXXXXOOXXXXE");
}

// After InitZNIKStructures, every stored enable string is 255 'E' characters, so the store holds
// no marks at all.
TEST(Exports, InitZNIKStructuresEmptiesMerrionsStore) {
  TempDir dir;
  InitialStructures();
  ASSERT_EQ(parse(dir, "[NetworkTCP/IP]\nSystemIP=10.0.0.3\n[SystemUserManager]\nDevicePassword=pw\n"), 0);
  ASSERT_EQ(quillet_test::storedEnable<NetworkSetup>(0), "XOOOOOOOOOOOOE");
  EXPECT_EQ(InitZNIKStructures(), 0);
  for (const auto& [record, enable] : quillet_test::storedEnables()) {
    EXPECT_EQ(enable, std::string(255, 'E')) << record;
  }
  // Values survive; only the marks are gone.
  EXPECT_EQ(quillet_test::storedValue<NetworkSetup>(&NetworkSetup::SystemIP, 0, 0), "10.0.0.3");
}

// "v1.0.0" and its terminator fill the first 7 bytes. buffer[7] still holding '#' shows nothing is
// written past the terminator. A null buffer returns 1.
TEST(Exports, VersionText) {
  char buffer[10];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(QuilletGetDllVersion(buffer), 0);
  EXPECT_STREQ(buffer, "v1.0.0");
  EXPECT_EQ(buffer[7], '#');
  EXPECT_EQ(QuilletGetDllVersion(nullptr), 1);
}

}  // namespace
