// Each settings kind from the pages to the simulated card and back: set, sent, fetched back and
// confirmed; a difference at the card reported; and what the card holds read back from the card
// itself.
#include <functional>

#include "settings/settings_fixture.h"

namespace tessary::wizard::testing {
namespace {

using V = std::vector<PageValue>;
constexpr Control kT = Control::kText, kC = Control::kCombo, kK = Control::kCheck, kO = Control::kOption;

struct KindCase {
  const char* name;
  int (*set)(ConfigForm&);
  int (*send)(ConfigForm&);
  int (*get)(ConfigForm&, bool);
  int (*confirm)(ConfigForm&);
  std::function<int()> fetch;
  V values;
  // A value the card is given behind the page's back (longer than the page's), and the entry it
  // makes in the comparison table.
  PageValue at_card;
  std::string entry;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

const V kNetwork = {
    {kT, "IPText", kSingle, "10.1.2.3"},        {kT, "MaskText", kSingle, "255.255.0.0"},
    {kT, "GatewayText", kSingle, "10.1.0.1"},   {kK, "BootpCheck", kSingle, "0"},
    {kK, "SNMPCheck", kSingle, "0"},            {kK, "TelnetCheck", kSingle, "1"},
    {kK, "HttpActive", kSingle, "0"},           {kT, "TelnetPortText", kSingle, "2323"},
    {kT, "HttpPort", kSingle, "8080"},          {kK, "FtpServerActive", kSingle, "1"},
    {kT, "FtpServerPort", kSingle, "2121"}};

const V kSystem = {
    {kT, "AdminUsername", kSingle, "chief"},         {kT, "AdminPassword", kSingle, "Secret1"},
    {kC, "LogoutTime", kSingle, "8"},                {kT, "TftpAddress", kSingle, "10.9.8.7"},
    {kT, "FtpAddress", kSingle, "10.9.8.6"},         {kT, "FtpUsername", kSingle, "ftpuser"},
    {kT, "FtpPassword", kSingle, "ftppass"},         {kT, "FullDate", kSingle, "02/28/2024"},
    {kT, "SysTime", kSingle, "13:14:15"},            {kC, "chkMD5Auth", kSingle, "MD5"},
    {kT, "txtMD5Auth", 0, "administrator phrase one"}, {kT, "Filename", kSingle, "card.bin"},
    {kT, "UserUsername", kSingle, "keeper"},         {kT, "UserPassword", kSingle, "Keeper2"},
    {kT, "txtMD5Auth", 1, "device manager phrase"}};

const V kSnmp = {
    {kT, "sysConText", kSingle, "Night desk"}, {kT, "sysNameText", kSingle, "ups-7"},
    {kT, "sysLocText", kSingle, "Cellar"},     {kT, "accnText", 1, "first"},
    {kT, "accnText", 2, "second"},             {kT, "accnText", 3, "third"},
    {kT, "accnText", 4, "fourth"},             {kT, "acnmsText", 1, "10.0.0.1"},
    {kT, "acnmsText", 2, "10.0.0.2"},          {kT, "acnmsText", 3, "10.0.0.3"},
    {kT, "acnmsText", 4, "10.0.0.4"},          {kO, "acweOption", 1, "1"},
    {kO, "acnaOption", 2, "1"},                {kO, "acreOption", 3, "1"},
    {kO, "acweOption", 4, "1"},                {kT, "tr1cnText", kSingle, "trap-a"},
    {kT, "tr2cnText", kSingle, "trap-b"},      {kT, "tr3cnText", kSingle, "trap-c"},
    {kT, "tr4cnText", kSingle, "trap-d"},      {kT, "tr1nmsText", kSingle, "10.0.1.1"},
    {kT, "tr2nmsText", kSingle, "10.0.1.2"},   {kT, "tr3nmsText", kSingle, "10.0.1.3"},
    {kT, "tr4nmsText", kSingle, "10.0.1.4"},   {kK, "tr1teCheck", kSingle, "0"},
    {kK, "tr2teCheck", kSingle, "1"},          {kK, "tr3teCheck", kSingle, "0"},
    {kK, "tr4teCheck", kSingle, "1"},          {kK, "tr1ateCheck", kSingle, "1"},
    {kK, "tr2ateCheck", kSingle, "0"},         {kK, "tr3ateCheck", kSingle, "0"},
    {kK, "tr4ateCheck", kSingle, "1"}};

const V kDashwell = {
    {kT, "ContactName", 1, "Door"},          {kT, "ContactName", 2, "Smoke"},
    {kT, "ContactName", 3, "Water"},         {kT, "ContactName", 4, "Fan"},
    {kK, "ContactZone", 1, "1"},             {kK, "ContactZone", 2, "0"},
    {kK, "ContactZone", 3, "1"},             {kK, "ContactZone", 4, "0"},
    {kC, "Probe1HiTmpVal", kSingle, "50"},   {kC, "Probe1LoTmpVal", kSingle, "5"},
    {kC, "Probe1HiHumVal", kSingle, "80"},   {kC, "Probe1LoHumVal", kSingle, "20"},
    {kC, "Probe2HiTmpVal", kSingle, "45"},   {kC, "Probe2LoTmpVal", kSingle, "7"},
    {kC, "Probe2HiHumVal", kSingle, "70"},   {kC, "Probe2LoHumVal", kSingle, "30"},
    {kK, "Probe1HiTmpTrap", kSingle, "1"},   {kK, "Probe1LoTmpTrap", kSingle, "0"},
    {kK, "Probe1HiHumTrap", kSingle, "1"},   {kK, "Probe1LoHumTrap", kSingle, "0"},
    {kK, "Probe2HiTmpTrap", kSingle, "0"},   {kK, "Probe2LoTmpTrap", kSingle, "1"},
    {kK, "Probe2HiHumTrap", kSingle, "0"},   {kK, "Probe2LoHumTrap", kSingle, "1"}};

std::vector<KindCase> Kinds() {
  return {
      {"network", SetNetworkSettings, SendNetworkSettings, GetNetworkSettings, ConfirmNetworkSettings,
       [] { return MERRION(ZNIKNetworkGet)("ZNIKNetworkGet"); }, kNetwork,
       {kT, "GatewayText", kSingle, "10.1.100.254"}, "Default Gateway|10.1.0.1|10.1.100.254"},
      {"system", SetSystemSettings, SendSystemSettings, GetSystemSettings, ConfirmSystemSettings,
       [] { return MERRION(ZNIKSystemGet)("ZNIKSystemGet"); }, kSystem,
       {kT, "UserPassword", kSingle, "a much longer password"},
       "Device Manager Password|Keeper2|a much longer password"},
      {"snmp", SetSnmpSettings, SendSnmpSettings, GetSnmpSettings, ConfirmSnmpSettings,
       [] { return MERRION(ZNIKSnmpGet)("ZNIKSnmpGet"); }, kSnmp,
       {kT, "accnText", 3, "a community far longer than third"},
       "Access Control 3 Community Name|third|a community far longer than third"},
      {"environment", SetDashwellSettings, SendDashwellSettings, GetDashwellSettings, ConfirmDashwellSettings,
       [] { return MERRION(ZNIKDashwellGet)("ZNIKDashwellGet"); }, kDashwell,
       {kT, "ContactName", 2, "Smoke detector in the server room"},
       "Environment Contact 2 Name|Smoke|Smoke detector in the server room"},
  };
}

class EachKind : public SettingsTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(ConnectCard());
    SelectAll(true);
    BuildEnables();
    C<forms::CheckBox>("setCurDateTime").SetValue(0);
  }
  void SetAndSend() {
    ASSERT_EQ(GetParam().set(config()), 0);
    ASSERT_EQ(GetParam().send(config()), 0);
  }
};

TEST_P(EachKind, SentFetchedBackAndConfirmedThenReadIntoThePages) {
  const KindCase& k = GetParam();
  PutAll(k.values);
  ASSERT_NO_FATAL_FAILURE(SetAndSend());
  ASSERT_EQ(k.fetch(), 0);
  EXPECT_EQ(k.confirm(config()), 0);
  EXPECT_TRUE(Compared().empty());

  // What the card holds comes back into the pages.
  Scramble(k.values);
  SelectAll(false);
  ASSERT_EQ(k.get(config(), true), 0);
  ExpectShown(k.values);
}

// The card's text is longer than the page's: it is read back whole and reported.
TEST_P(EachKind, DifferenceAtTheCardIsReportedWhole) {
  const KindCase& k = GetParam();
  PutAll(k.values);
  ASSERT_NO_FATAL_FAILURE(SetAndSend());
  PageValue page_value = k.at_card;
  for (const PageValue& v : k.values)
    if (std::string(v.name) == k.at_card.name && v.index == k.at_card.index) page_value = v;
  Put(k.at_card);
  ASSERT_NO_FATAL_FAILURE(SetAndSend());
  Put(page_value);
  ASSERT_EQ(k.set(config()), 0);  // the records now hold the page's shorter text
  ASSERT_EQ(k.fetch(), 0);
  EXPECT_EQ(k.confirm(config()), 1);
  EXPECT_EQ(Compared(), std::vector<std::string>{k.entry});
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachKind, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What reaches the card, read from the card itself ----

class AtTheCard : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(ConnectCard());
    SelectAll(true);
    BuildEnables();
  }
  // The card's whole trap part, fetched into a record of the test's own.
  SnmpTrap CardTraps() {
    SnmpTrap request;
    request.Enable = "XXXXXXXXXXXXXXXXE";
    EXPECT_EQ(CallWithRecord(request, MERRION(ZNIKSetSnmpTrap)), 0);
    EXPECT_EQ(MERRION(ZNIKSnmpGet)("ZNIKSnmpGet"), 0);
    SnmpTrap trap;
    trap.Enable = "XXXXXXXXXXXXXXXXE";
    EXPECT_EQ(CallWithRecord(trap, MERRION(ZNIKGetSnmpTrap)), 0);
    return trap;
  }
};

// The item captioned "Trap Receiver 1 Trap Generation" carries that receiver's trap generation and
// nothing else.
TEST_F(AtTheCard, TrapGenerationItemCarriesOnlyTrapGeneration) {
  PutAll(kSnmp);
  Put({kK, "tr1teCheck", kSingle, "1"});
  ASSERT_EQ(SetSnmpSettings(config()), 0);
  ASSERT_EQ(SendSnmpSettings(config()), 0);
  const SnmpTrap before = CardTraps();
  ASSERT_EQ(before.TrapReceiver1Enabled, 1);

  SelectAll(false);
  ASSERT_EQ(C<forms::ListBox>("lstSnmp").List(15), "Trap Receiver 1 Trap Generation");
  C<forms::ListBox>("lstSnmp").SetSelected(15, true);
  BuildEnables();
  // Every field of receiver 1 changes on the page; only the selected one may travel.
  PutAll({{kK, "tr1teCheck", kSingle, "0"}, {kK, "tr1ateCheck", kSingle, "0"},
          {kT, "tr1cnText", kSingle, "changed"}, {kT, "tr1nmsText", kSingle, "10.7.7.7"}});
  ASSERT_EQ(SetSnmpSettings(config()), 0);
  ASSERT_EQ(SendSnmpSettings(config()), 0);

  SnmpTrap after = CardTraps();
  EXPECT_EQ(after.TrapReceiver1Enabled, 0);
  after.TrapReceiver1Enabled = before.TrapReceiver1Enabled;
  for (const auto& field : RecordTraits<SnmpTrap>::Fields()) {
    if (field.text && field.text != &SnmpTrap::Enable) {
      EXPECT_EQ(after.*field.text, before.*field.text);
    }
    if (field.byte) {
      EXPECT_EQ(after.*field.byte, before.*field.byte);
    }
  }
}

// A byte a check box cannot show (2 or more) shows as cleared, and the read-back reports it.
TEST_F(AtTheCard, SwitchBytesAboveOneShowClearedAndAreReported) {
  PutAll(kNetwork);
  PutAll(kSnmp);
  PutAll(kDashwell);
  // A greyed box carries 2; 3 is put into the records directly.
  Put({kK, "BootpCheck", kSingle, "2"});
  Put({kK, "tr2teCheck", kSingle, "2"});
  ASSERT_EQ(SetNetworkSettings(config()), 0);
  ASSERT_EQ(SetSnmpSettings(config()), 0);
  ASSERT_EQ(SetDashwellSettings(config()), 0);
  DashwellProbe probe = config().records.DashwellProbeRecord;
  probe.Probe1HighTempTrap = 3;
  ASSERT_EQ(CallWithRecord(probe, MERRION(ZNIKSetDashwellProbe)), 0);
  ASSERT_EQ(SendNetworkSettings(config()), 0);
  ASSERT_EQ(SendSnmpSettings(config()), 0);
  ASSERT_EQ(SendDashwellSettings(config()), 0);

  PutAll({{kK, "BootpCheck", kSingle, "1"}, {kK, "tr2teCheck", kSingle, "1"}, {kK, "Probe1HiTmpTrap", kSingle, "1"}});
  ASSERT_EQ(GetNetworkSettings(config(), true), 0);
  ASSERT_EQ(GetSnmpSettings(config(), true), 0);
  ASSERT_EQ(GetDashwellSettings(config(), true), 0);
  EXPECT_EQ(C<forms::CheckBox>("BootpCheck").value(), 0);
  EXPECT_EQ(C<forms::CheckBox>("tr2teCheck").value(), 0);
  EXPECT_EQ(C<forms::CheckBox>("Probe1HiTmpTrap").value(), 0);

  // Sent ticked while the card keeps its odd bytes: every one is a difference.
  PutAll({{kK, "BootpCheck", kSingle, "1"}, {kK, "tr2teCheck", kSingle, "1"}, {kK, "Probe1HiTmpTrap", kSingle, "1"}});
  BuildEnables();
  ASSERT_EQ(SetNetworkSettings(config()), 0);
  ASSERT_EQ(SetSnmpSettings(config()), 0);
  ASSERT_EQ(SetDashwellSettings(config()), 0);
  ASSERT_EQ(MERRION(ZNIKNetworkGet)("ZNIKNetworkGet"), 0);
  ASSERT_EQ(MERRION(ZNIKSnmpGet)("ZNIKSnmpGet"), 0);
  ASSERT_EQ(MERRION(ZNIKDashwellGet)("ZNIKDashwellGet"), 0);
  EXPECT_EQ(ConfirmNetworkSettings(config()), 1);
  EXPECT_EQ(ConfirmSnmpSettings(config()), 1);
  EXPECT_EQ(ConfirmDashwellSettings(config()), 1);
  EXPECT_EQ(Compared(), (std::vector<std::string>{"BOOTP Protocol|enabled|", "Trap Receiver 2 Trap Generation|enabled|",
                                                  "Environment Probe 1 High Temperature Trap Enable|enabled|"}));
}

// A threshold that is not a whole number 0-255 fails the environmental Set and reaches nothing.
TEST_F(AtTheCard, ThresholdThatIsNoByteFailsTheSet) {
  PutAll(kDashwell);
  ASSERT_EQ(SetDashwellSettings(config()), 0);
  for (const char* text : {"256", "300", "-1", "", "6a", " 50", "4294967346", "1e2"}) {
    Put({kT, "ContactName", 1, "Not stored"});
    Put({kC, "Probe2LoHumVal", kSingle, text});
    EXPECT_EQ(SetDashwellSettings(config()), 1) << '"' << text << '"';
    DashwellProbe probe;
    probe.Enable = "XXXXXXXXXXXXXXXXE";
    ASSERT_EQ(CallWithRecord(probe, MERRION(ZNIKGetDashwellProbe)), 0);
    EXPECT_EQ(probe.Probe2LowHumidityThreshold, 30) << text;
    DashwellContact contact;
    contact.Enable = "XXXXXXXXE";
    ASSERT_EQ(CallWithRecord(contact, MERRION(ZNIKGetDashwellContact)), 0);
    EXPECT_EQ(contact.Contact1Name, "Door") << text;
  }
  for (const auto& [text, byte] : {std::pair{"255", 255}, std::pair{"060", 60}, std::pair{"0", 0},
                                   std::pair{"000000050", 50}, std::pair{"0000000000000000000255", 255}}) {
    Put({kC, "Probe2LoHumVal", kSingle, text});
    EXPECT_EQ(SetDashwellSettings(config()), 0) << text;
    EXPECT_EQ(config().records.DashwellProbeRecord.Probe2LowHumidityThreshold, byte);
  }
}

// A threshold written with leading zeros passes the page's checks; it is sent as its number and
// that number at the card is no difference.
TEST_F(AtTheCard, ThresholdWithLeadingZerosIsSentAndConfirmedAsItsNumber) {
  PutAll(kDashwell);
  Put({kC, "Probe1HiTmpVal", kSingle, "000000050"});
  Put({kC, "Probe2LoHumVal", kSingle, "0030"});
  EXPECT_EQ(Check_DashwellThreshold(config()), 0);
  ASSERT_EQ(SetDashwellSettings(config()), 0);
  ASSERT_EQ(SendDashwellSettings(config()), 0);
  ASSERT_EQ(MERRION(ZNIKDashwellGet)("ZNIKDashwellGet"), 0);
  EXPECT_EQ(ConfirmDashwellSettings(config()), 0);
  EXPECT_TRUE(Compared().empty());
  // A different number still is one, shown as the page has it.
  Put({kC, "Probe1HiTmpVal", kSingle, "0051"});
  ASSERT_EQ(MERRION(ZNIKDashwellGet)("ZNIKDashwellGet"), 0);
  EXPECT_EQ(ConfirmDashwellSettings(config()), 1);
  EXPECT_EQ(Compared(), std::vector<std::string>{"Environment Probe 1 High Temperature Threshold|0051|50"});
  // Read back from the card, the page shows the number.
  ASSERT_EQ(GetDashwellSettings(config(), true), 0);
  EXPECT_EQ(C<forms::ComboBox>("Probe1HiTmpVal").text(), "50");
  EXPECT_EQ(C<forms::ComboBox>("Probe2LoHumVal").text(), "30");
}

// A card without its application firmware answers an empty Web port: the person is told, and the
// Web port's item is not chosen for sending.
TEST_F(AtTheCard, EmptyWebPortFromTheCardLeavesItsItemAsItWas) {
  PutAll(kNetwork);
  Put({kT, "HttpPort", kSingle, ""});
  ASSERT_EQ(SetNetworkSettings(config()), 0);
  ASSERT_EQ(SendNetworkSettings(config()), 0);
  auto& network = C<forms::ListBox>("lstNetwork");
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    SelectAll(false);
    network.SetSelected(13, selected);
    Put({kT, "FtpServerPort", kSingle, "5021"});
    ui_->ExpectBox("There is no Application Firmware Module installed on this Card.\r\n"
                   "Please click Back twice and select 'Upgrade Firmware' from the Custom Installation screen.");
    EXPECT_EQ(GetNetworkSettings(config(), true), 1);
    EXPECT_EQ(ui_->PendingAnswers(), 0u);
    EXPECT_EQ(network.Selected(13), selected);
    EXPECT_TRUE(network.Selected(11));   // the Telnet port before it was shown and chosen
    EXPECT_FALSE(network.Selected(9));   // the FTP server port after it was not reached
    EXPECT_EQ(C<forms::TextBox>("FtpServerPort").text(), "5021");
  }
}

// The system kind set twice, as a second save or a transmission's second try does, stores the
// same administrator record both times.
TEST_F(AtTheCard, SystemSetTwiceStoresTheSameAdministratorRecord) {
  PutAll(kSystem);
  C<forms::CheckBox>("setCurDateTime").SetValue(0);
  auto stored = [] {
    SystemSetup administrator;
    administrator.Instance = 0;
    EXPECT_EQ(CallWithRecord(administrator, MERRION(ZNIKGetSystemEnable)), 0);
    EXPECT_EQ(CallWithRecord(administrator, MERRION(ZNIKGetSystemSetup)), 0);
    return administrator;
  };
  ASSERT_EQ(SetSystemSettings(config()), 0);
  const SystemSetup first = stored();
  EXPECT_EQ(first.Enable, "XXXXXXXXXXXXE");
  ASSERT_EQ(SetSystemSettings(config()), 0);
  const SystemSetup second = stored();
  EXPECT_EQ(second.Enable, first.Enable);
  EXPECT_EQ(second.AutoLogout, first.AutoLogout);
  EXPECT_EQ(second.Authentication, 1);
  for (auto member : {&SystemSetup::TftpRemoteIP, &SystemSetup::FtpRemoteIP, &SystemSetup::FtpRemoteUserName,
                      &SystemSetup::FtpRemotePassword, &SystemSetup::Date, &SystemSetup::Time,
                      &SystemSetup::Filename, &SystemSetup::UserName, &SystemSetup::AuthPhrase})
    EXPECT_EQ(second.*member, first.*member);
  EXPECT_EQ(second.Filename, "card.bin");
}

// The card's clock is compared with the page's modulo a day.
TEST_F(AtTheCard, SystemTimeAcrossMidnightIsNoDifferenceButAClockBehindIs) {
  struct Case {
    const char* card_date;
    const char* card_time;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"01/01/2024", "00:00:01", {}},
      {"12/31/2023", "23:59:56", {"System Time|23:59:59|23:59:56"}},
      {"01/02/2024", "00:00:01", {"System Date|12/31/2023|01/02/2024"}},
      {"12/31/2023", "midnight", {"System Time|23:59:59|midnight"}},
  };
  PutAll(kSystem);
  C<forms::CheckBox>("setCurDateTime").SetValue(0);
  for (const Case& c : cases) {
    config().validation.CompareCount = 0;
    PutAll({{kT, "FullDate", kSingle, c.card_date}, {kT, "SysTime", kSingle, c.card_time}});
    BuildEnables();
    ASSERT_EQ(SetSystemSettings(config()), 0);
    ASSERT_EQ(SendSystemSettings(config()), 0);
    PutAll({{kT, "FullDate", kSingle, "12/31/2023"}, {kT, "SysTime", kSingle, "23:59:59"}});
    BuildEnables();
    ASSERT_EQ(SetSystemSettings(config()), 0);
    ASSERT_EQ(MERRION(ZNIKSystemGet)("ZNIKSystemGet"), 0);
    EXPECT_EQ(ConfirmSystemSettings(config()), c.entries.empty() ? 0 : 1) << c.card_date << ' ' << c.card_time;
    EXPECT_EQ(Compared(), c.entries) << c.card_date << ' ' << c.card_time;
  }
}

}  // namespace
}  // namespace tessary::wizard::testing
