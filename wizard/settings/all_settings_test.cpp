// All pages into Merrion and back, field for field through the field table; the old values of the
// account boxes; the express network record.
#include "settings/settings_fixture.h"
#include "validation/field_table.h"

namespace tessary::wizard::testing {
namespace {

// One-letter aliases of the control kinds, so that each row of the table below fits on one line.
constexpr Control kT = Control::kText, kC = Control::kCombo, kK = Control::kCheck, kO = Control::kOption;

// The page control of every field-table row, with a value unlike the page's own. Row 25 (the
// PC-clock flag) is no record field: nothing reads it back.
const PageValue kRowValues[kErrorInfoRows] = {
    {kT, "IPText", kSingle, "10.1.2.3"},           // 0
    {kT, "MaskText", kSingle, "255.255.0.0"},       // 1
    {kT, "GatewayText", kSingle, "10.1.0.1"},       // 2
    {kK, "BootpCheck", kSingle, "0"},               // 3
    {kT, "TftpAddress", kSingle, "10.9.8.7"},       // 4
    {kT, "FtpAddress", kSingle, "10.9.8.6"},        // 5
    {kT, "FtpUsername", kSingle, "ftpuser"},        // 6
    {kT, "FtpPassword", kSingle, "ftppass"},        // 7
    {kK, "FtpServerActive", kSingle, "1"},          // 8
    {kT, "FtpServerPort", kSingle, "2121"},         // 9
    {kK, "TelnetCheck", kSingle, "0"},              // 10
    {kT, "TelnetPortText", kSingle, "2323"},        // 11
    {kK, "HttpActive", kSingle, "0"},               // 12
    {kT, "HttpPort", kSingle, "8080"},              // 13
    {kC, "LogoutTime", kSingle, "10"},              // 14
    {kC, "chkMD5Auth", kSingle, "MD5"},             // 15
    {kT, "AdminUsername", kSingle, "chief"},        // 16
    {kT, "AdminPassword", kSingle, "Secret1"},      // 17
    {kT, "txtMD5Auth", 0, "administrator phrase one"},  // 18
    {kT, "UserUsername", kSingle, "keeper"},        // 19
    {kT, "UserPassword", kSingle, "Keeper2"},       // 20
    {kT, "txtMD5Auth", 1, "device manager phrase"}, // 21
    {kT, "sysNameText", kSingle, "ups-7"},          // 22
    {kT, "sysConText", kSingle, "Night desk"},      // 23
    {kT, "sysLocText", kSingle, "Cellar"},          // 24
    {kK, "setCurDateTime", kSingle, "0"},           // 25
    {kT, "FullDate", kSingle, "02/28/2024"},        // 26
    {kT, "SysTime", kSingle, "13:14:15"},           // 27
    {kT, "Filename", kSingle, "card.bin"},          // 28
    {kK, "SNMPCheck", kSingle, "0"},                // 29
    {kT, "accnText", 1, "first"},  {kT, "acnmsText", 1, "10.0.0.1"}, {kO, "acweOption", 1, "1"},  // 30-32
    {kT, "accnText", 2, "second"}, {kT, "acnmsText", 2, "10.0.0.2"}, {kO, "acreOption", 2, "1"},  // 33-35
    {kT, "accnText", 3, "third"},  {kT, "acnmsText", 3, "10.0.0.3"}, {kO, "acweOption", 3, "1"},  // 36-38
    {kT, "accnText", 4, "fourth"}, {kT, "acnmsText", 4, "10.0.0.4"}, {kO, "acreOption", 4, "1"},  // 39-41
    {kT, "tr1cnText", kSingle, "trap-a"}, {kT, "tr1nmsText", kSingle, "10.0.1.1"},                // 42-43
    {kK, "tr1teCheck", kSingle, "0"},     {kK, "tr1ateCheck", kSingle, "1"},                      // 44-45
    {kT, "tr2cnText", kSingle, "trap-b"}, {kT, "tr2nmsText", kSingle, "10.0.1.2"},                // 46-47
    {kK, "tr2teCheck", kSingle, "1"},     {kK, "tr2ateCheck", kSingle, "0"},                      // 48-49
    {kT, "tr3cnText", kSingle, "trap-c"}, {kT, "tr3nmsText", kSingle, "10.0.1.3"},                // 50-51
    {kK, "tr3teCheck", kSingle, "0"},     {kK, "tr3ateCheck", kSingle, "0"},                      // 52-53
    {kT, "tr4cnText", kSingle, "trap-d"}, {kT, "tr4nmsText", kSingle, "10.0.1.4"},                // 54-55
    {kK, "tr4teCheck", kSingle, "1"},     {kK, "tr4ateCheck", kSingle, "1"},                      // 56-57
    {kT, "ContactName", 1, "Door"},  {kK, "ContactZone", 1, "1"},                                 // 58-59
    {kT, "ContactName", 2, "Smoke"}, {kK, "ContactZone", 2, "0"},                                 // 60-61
    {kT, "ContactName", 3, "Water"}, {kK, "ContactZone", 3, "1"},                                 // 62-63
    {kT, "ContactName", 4, "Fan"},   {kK, "ContactZone", 4, "1"},                                 // 64-65
    {kC, "Probe1HiTmpVal", kSingle, "50"}, {kK, "Probe1HiTmpTrap", kSingle, "1"},                 // 66-67
    {kC, "Probe1LoTmpVal", kSingle, "5"},  {kK, "Probe1LoTmpTrap", kSingle, "0"},                 // 68-69
    {kC, "Probe1HiHumVal", kSingle, "80"}, {kK, "Probe1HiHumTrap", kSingle, "1"},                 // 70-71
    {kC, "Probe1LoHumVal", kSingle, "20"}, {kK, "Probe1LoHumTrap", kSingle, "1"},                 // 72-73
    {kC, "Probe2HiTmpVal", kSingle, "45"}, {kK, "Probe2HiTmpTrap", kSingle, "0"},                 // 74-75
    {kC, "Probe2LoTmpVal", kSingle, "7"},  {kK, "Probe2LoTmpTrap", kSingle, "1"},                 // 76-77
    {kC, "Probe2HiHumVal", kSingle, "70"}, {kK, "Probe2HiHumTrap", kSingle, "0"},                 // 78-79
    {kC, "Probe2LoHumVal", kSingle, "30"}, {kK, "Probe2LoHumTrap", kSingle, "1"},                 // 80-81
};
// The first test leaves this row out of the scramble, so after the reads it still shows the value
// Put gave it, because no Get writes it back.
constexpr int kPcClockRow = 25;

// The tests work through SettingsTest's helpers: Put, PutAll, Scramble, Shown, SelectAll,
// BuildEnables and CallWithRecord.
class AllSettings : public SettingsTest {};

TEST_F(AllSettings, EveryFieldOfTheFieldTableGoesToMerrionAndBackIntoThePages) {
  // The rows name the controls the field table checks.
  for (size_t row = 0; row < kErrorInfoRows; ++row) {
    // Rows whose first control has no name are not compared. Every other row must name the same
    // control as the field table, so the values below reach the controls that the checks read.
    if (kFieldRows[row].controls[0].name != nullptr) {
      EXPECT_EQ(std::string(kFieldRows[row].controls[0].name), kRowValues[row].name) << "row " << row;
    }
  }

  // Every list item is selected before BuildEnables, so every field of every kind is marked for
  // SetAllSettings to store.
  SelectAll(true);
  BuildEnables();
  for (const PageValue& v : kRowValues) Put(v);
  ASSERT_EQ(SetAllSettings(config()), 0);

  // Each page control except the PC-clock row gets another value, so a match in the final loop can
  // only come from the four reads.
  for (size_t row = 0; row < kErrorInfoRows; ++row)
    if (row != kPcClockRow) Scramble({kRowValues[row]});
  // The selections are cleared before the reads. The last loop then requires each Get to select
  // every list item whose field it read, in all four lists.
  SelectAll(false);
  ASSERT_EQ(GetNetworkSettings(config(), false), 0);
  ASSERT_EQ(GetSystemSettings(config(), false), 0);
  ASSERT_EQ(GetSnmpSettings(config(), false), 0);
  ASSERT_EQ(GetDashwellSettings(config(), false), 0);
  for (size_t row = 0; row < kErrorInfoRows; ++row)
    EXPECT_EQ(Shown(kRowValues[row]), kRowValues[row].value) << "row " << row << ' ' << kFieldRows[row].label;
  // Every item of the four lists names a field that was read.
  for (const char* list : {"lstNetwork", "lstSystem", "lstSnmp", "lstDashwell"}) {
    auto& box = C<forms::ListBox>(list);
    for (int i = 0; i < box.ListCount(); ++i) EXPECT_TRUE(box.Selected(i)) << list << " item " << i;
  }
}

// A read from Merrion shows only what its request marks find and leaves unmarked items alone.
TEST_F(AllSettings, OnlySelectedFieldsAreStored) {
  // Nothing is selected except item 2 of the network list, so the network marks below carry a
  // single X, at index 2. That is the gateway's place among the first four marks in the express
  // test.
  SelectAll(false);
  C<forms::ListBox>("lstNetwork").SetSelected(2, true);  // Default Gateway
  BuildEnables();
  for (const PageValue& v : kRowValues) Put(v);
  ASSERT_EQ(SetAllSettings(config()), 0);
  NetworkSetup stored;
  ASSERT_EQ(CallWithRecord(stored, MERRION(ZNIKGetNetworkEnable)), 0);
  EXPECT_EQ(stored.Enable, "OOXOOOOOOOOOOE");
  // The same record takes the marks first and then the values, and the stored gateway is the value
  // Put gave row 2.
  ASSERT_EQ(CallWithRecord(stored, MERRION(ZNIKGetNetworkSetup)), 0);
  EXPECT_EQ(stored.DefaultGateway, "10.1.0.1");
  // The SNMP and system lists stay unselected, and their marks come back as E only.
  SnmpMisc misc;
  ASSERT_EQ(CallWithRecord(misc, MERRION(ZNIKGetSnmpMiscEnable)), 0);
  EXPECT_EQ(misc.Enable, "EEEE");
  SystemSetup manager;
  manager.Instance = 1;
  ASSERT_EQ(CallWithRecord(manager, MERRION(ZNIKGetSystemEnable)), 0);
  EXPECT_EQ(manager.Enable, "EEEEE");
}

TEST_F(AllSettings, FirstRefusedKindStopsTheChain) {
  // A first, fully valid store leaves the administrator name as chief in Merrion.
  SelectAll(true);
  BuildEnables();
  for (const PageValue& v : kRowValues) Put(v);
  ASSERT_EQ(SetAllSettings(config()), 0);
  // Two changes follow: the administrator name, which is read back below, and a probe value that
  // is not a number. The result 1 together with the kept name shows that a kind before the system
  // kind refused the store.
  Put({kT, "AdminUsername", kSingle, "nobody"});
  Put({kC, "Probe1HiTmpVal", kSingle, "sixty"});
  BuildEnables();
  EXPECT_EQ(SetAllSettings(config()), 1);
  SystemSetup admin;
  // These marks are set before the get and choose what it fills in, in the same way the reads use
  // them.
  admin.Enable = "XE";
  ASSERT_EQ(CallWithRecord(admin, MERRION(ZNIKGetSystemSetup)), 0);
  EXPECT_EQ(admin.UserName, "chief") << "the system kind comes after the refused one";
}

TEST_F(AllSettings, KeepsTheAccountBoxesAsTheirOldValues) {
  // Six distinct values, so a box copied into the wrong old value changes one of the joined
  // strings below.
  PutAll({{kT, "AdminUsername", kSingle, "a1"}, {kT, "AdminPassword", kSingle, "a2"}, {kT, "txtMD5Auth", 0, "a3"},
          {kT, "UserUsername", kSingle, "u1"}, {kT, "UserPassword", kSingle, "u2"}, {kT, "txtMD5Auth", 1, "u3"}});
  // Called on its own here, outside SetAllSettings, so only the six copies are under test.
  SetTempSettings(config());
  const ValidationState& v = config().validation;
  EXPECT_EQ(v.OldAdminUsername + v.OldAdminPassword + v.OldAdminPhrase, "a1a2a3");
  EXPECT_EQ(v.OldUserUsername + v.OldUserPassword + v.OldUserPhrase, "u1u2u3");
}

// No list is selected and BuildEnables is not called. The X in each of the first four marks
// matches rows 0 to 3 of the table: address, mask, gateway and BOOTP.
TEST_F(AllSettings, ExpressRecordCarriesAddressMaskGatewayAndBootpOnly) {
  for (const PageValue& v : kRowValues) Put(v);
  EXPECT_EQ(SetExpressSettings(config()), 0);
  ASSERT_EQ(SetNetworkSettings(config()), 0);
  NetworkSetup stored;
  ASSERT_EQ(CallWithRecord(stored, MERRION(ZNIKGetNetworkEnable)), 0);
  EXPECT_EQ(stored.Enable, "XXXXOOOOOOOOOE");
}

}  // namespace
}  // namespace tessary::wizard::testing
