// The page validators: every field checked in its page's order with one message per refused field,
// the pages' own rules, the network page's two passes, and CheckAllPages stopping at the first page.
#include "validation/check_fixture.h"

namespace tessary::wizard::testing {
namespace {

// A field set to a refused value and the message it brings.
struct BadField {
  // The control's name.
  const char* name;
  // kSingle for a single control, else the element of an indexed set.
  int index;
  // The value put into the field before the check.
  std::string value;
  // The message expected for that value.
  std::string message;
};

class PageChecksTest : public CheckTest {
 protected:
  // Unlike the focus tests, this setup leaves SettingsSaved as FillValidSettings left it, since
  // the validators are not checked against it.
  void SetUp() override {
    CheckTest::SetUp();
    SetExpress(false);
    FillValidSettings();
  }
  // Sets every field bad, expects the messages in the order given, and the answer 1.
  // `after`: messages of the page's own rules, which come after the fields'.
  void ExpectMessagesInOrder(int (*check)(ConfigForm&), const std::vector<BadField>& fields,
                             const std::vector<std::string>& after = {}) {
    // Every field is made bad before the check runs, so one call must refuse all of them.
    for (const BadField& field : fields) Put(field.name, field.index, field.value);
    // The field messages are expected in the order of the list given, which must match the page's
    // own order.
    for (const BadField& field : fields) ui_->ExpectBox(field.message);
    for (const std::string& message : after) ui_->ExpectBox(message);
    // The baseline allows for messages shown earlier in the same test, as when two pages are
    // checked in turn.
    size_t shown = ui_->boxes().size();
    EXPECT_EQ(check(config()), 1);
    // Exactly one box per bad field plus one per page rule: no extra messages and no missing ones.
    EXPECT_EQ(ui_->boxes().size(), shown + fields.size() + after.size());
    // The validators restore nothing: each field keeps what was typed.
    for (const BadField& field : fields) EXPECT_EQ(Text(field.name, field.index), field.value) << field.name;
  }
  static std::string Row(int row, const std::string& value) {
    // The expected message for a refused field, built from its row's label and default.
    return Invalid(kFieldRows[row].label, value, kFieldRows[row].default_value);
  }
  static std::string PortRow(int row, const std::string& value) {
    // The same for a port field, whose message has its own form.
    return InvalidPort(kFieldRows[row].label, value, kFieldRows[row].default_value);
  }
};

TEST_F(PageChecksTest, ValidPagesPassWithoutAMessage) {
  // With the settings from setup, every check answers 0; Check_FtpSetup is left out because its
  // address list starts empty.
  for (auto check : {Check_TCPIP, Check_SnmpAccess, Check_SnmpReceiver, Check_SnmpSystem, Check_System,
                     Check_DashwellContact, Check_DashwellThreshold, Check_Http, Check_TelnetPort, Check_WebPort,
                     Check_TftpFtp, CheckAllPages})
    EXPECT_EQ(check(config()), 0);
  // One address in the list is enough for the transfer page to pass.
  C<forms::ListBox>("lstSendFtpIp").AddItem("10.0.0.9");
  EXPECT_EQ(Check_FtpSetup(config()), 0);
  EXPECT_TRUE(ui_->boxes().empty());
}

TEST_F(PageChecksTest, SnmpAccessChecksAddressesThenCommunities) {
  // "x1" to "x4" are not addresses, and the communities are empty; the messages must come
  // addresses first.
  ExpectMessagesInOrder(Check_SnmpAccess, {
      {"acnmsText", 1, "x1", Row(31, "x1")}, {"acnmsText", 2, "x2", Row(34, "x2")},
      {"acnmsText", 3, "x3", Row(37, "x3")}, {"acnmsText", 4, "x4", Row(40, "x4")},
      {"accnText", 1, "", Row(30, "")},      {"accnText", 2, "", Row(33, "")},
      {"accnText", 3, "", Row(36, "")},      {"accnText", 4, "", Row(39, "")},
  });
}

TEST_F(PageChecksTest, SnmpReceiverChecksAddressesThenCommunities) {
  ExpectMessagesInOrder(Check_SnmpReceiver, {
      {"tr1nmsText", kSingle, "1.2.3", Row(43, "1.2.3")}, {"tr2nmsText", kSingle, "1.2.3", Row(47, "1.2.3")},
      {"tr3nmsText", kSingle, "1.2.3", Row(51, "1.2.3")}, {"tr4nmsText", kSingle, "1.2.3", Row(55, "1.2.3")},
      {"tr1cnText", kSingle, "", Row(42, "")},            {"tr2cnText", kSingle, "", Row(46, "")},
      {"tr3cnText", kSingle, "", Row(50, "")},            {"tr4cnText", kSingle, "", Row(54, "")},
  });
  // Pins row 51's label text exactly as the table has it.
  EXPECT_EQ(kFieldRows[51].label, std::string("SNMP Access Trap Reciever NMS IP Address 3"));
}

TEST_F(PageChecksTest, SnmpSystemChecksTimeDateThenIdentification) {
  // 25:00 has no such hour, and 2001 has no 29 February.
  ExpectMessagesInOrder(Check_SnmpSystem, {
      {"SysTime", kSingle, "25:00", Row(27, "25:00")}, {"FullDate", kSingle, "02/29/2001", Row(26, "02/29/2001")},
      {"sysNameText", kSingle, "", Row(22, "")},       {"sysConText", kSingle, "", Row(23, "")},
      {"sysLocText", kSingle, "", Row(24, "")},
  });
}

TEST_F(PageChecksTest, SnmpSystemNormalisesAcceptedDateAndTime) {
  Put("SysTime", "7:05");
  // Taken as month 2, day 3, as the result below shows.
  Put("FullDate", "2.3.2004");
  // A page check also rewrites accepted date and time boxes, not only the focus handlers.
  EXPECT_EQ(Check_SnmpSystem(config()), 0);
  EXPECT_EQ(Text("SysTime"), "07:05:00");
  EXPECT_EQ(Text("FullDate"), "02/03/2004");
}

TEST_F(PageChecksTest, SystemChecksItsFieldsThenTheTwoUserNames) {
  const std::string same = "The Administrator User Name and the Device Manager User Name can not have the same value.";
  // "6" is refused by the auto-logout row; both MD5 messages carry the length hint after the
  // default.
  ExpectMessagesInOrder(Check_System, {
      {"LogoutTime", kSingle, "6", Row(14, "6")},
      {"AdminUsername", kSingle, "", Row(16, "")},
      {"AdminPassword", kSingle, "", Row(17, "")},
      {"UserPassword", kSingle, "", Row(20, "")},
      {"UserUsername", kSingle, "", Row(19, "")},
      {"txtMD5Auth", 0, "short",
       Invalid(kFieldRows[18].label, "short", "ochre gate signal or use a phrase with length > 14")},
      {"txtMD5Auth", 1, "", Invalid(kFieldRows[21].label, "", "ochre gate signal or use a phrase with length > 14")},
  }, {same});  // both user names are empty, so they are equal too
}

TEST_F(PageChecksTest, EqualUserNamesAreRefusedEvenWhenEveryFieldPasses) {
  // "rvt" equals the administrator name from setup, while every field on the page passes.
  Put("UserUsername", "rvt");
  ui_->ExpectBox("The Administrator User Name and the Device Manager User Name can not have the same value.");
  EXPECT_EQ(Check_System(config()), 1);
  ASSERT_EQ(ui_->boxes().size(), 1u);
  EXPECT_EQ(ui_->boxes()[0].icon, forms::Icon::kCritical);
  Put("UserUsername", "RVT");  // the comparison is exact
  EXPECT_EQ(Check_System(config()), 0);
}

TEST_F(PageChecksTest, DashwellPagesInTheirOrder) {
  // Both Dashwell pages are checked in one test, which is why the helper counts from a baseline.
  ExpectMessagesInOrder(Check_DashwellContact, {
      {"ContactName", 1, "", Row(58, "")}, {"ContactName", 2, "", Row(60, "")},
      {"ContactName", 3, "", Row(62, "")}, {"ContactName", 4, "", Row(64, "")},
  });
  // Each value is refused by its own row; the order follows the array in the validators, not row
  // order.
  ExpectMessagesInOrder(Check_DashwellThreshold, {
      {"Probe1HiTmpVal", kSingle, "61", Row(66, "61")}, {"Probe1HiHumVal", kSingle, "91", Row(70, "91")},
      {"Probe1LoTmpVal", kSingle, "-1", Row(68, "-1")}, {"Probe1LoHumVal", kSingle, "9", Row(72, "9")},
      {"Probe2LoTmpVal", kSingle, "x", Row(76, "x")},   {"Probe2HiHumVal", kSingle, "", Row(78, "")},
      {"Probe2HiTmpVal", kSingle, "1e1", Row(74, "1e1")}, {"Probe2LoHumVal", kSingle, "100", Row(80, "100")},
  });
}

TEST_F(PageChecksTest, TelnetAndWebBothRun) {
  // Check_Http runs both ports, so the Web message follows the Telnet one.
  ExpectMessagesInOrder(Check_Http, {
      {"TelnetPortText", kSingle, "24", PortRow(11, "24")},
      {"HttpPort", kSingle, "81", PortRow(13, "81")},
  });
}

TEST_F(PageChecksTest, TftpFtpInOrder) {
  // A five-part address is refused like any malformed one; port 20 is refused with the port
  // message.
  ExpectMessagesInOrder(Check_TftpFtp, {
      {"TftpAddress", kSingle, "", Row(4, "")}, {"FtpAddress", kSingle, "1.1.1.1.1", Row(5, "1.1.1.1.1")},
      {"FtpUsername", kSingle, "", Row(6, "")}, {"FtpPassword", kSingle, "", Row(7, "")},
      {"FtpServerPort", kSingle, "20", PortRow(9, "20")},
  });
}

TEST_F(PageChecksTest, RemoteTransferChecksLoginAndPortBeforeTheList) {
  const std::string no_address =
      "There is no IP address entered to send the configuration to, click Help for details.";
  // The settings from setup leave the address list empty, so the page fails on the list alone.
  ui_->ExpectBox(no_address);
  EXPECT_EQ(Check_FtpSetup(config()), 1);
  ASSERT_EQ(ui_->boxes().size(), 1u);
  // The list message has no icon, unlike the critical field refusals.
  EXPECT_EQ(ui_->boxes()[0].icon, forms::Icon::kNone);
  // A refused field answers at once: no list message.
  Put("sendPort", 1, "80");
  // Port 80 clashes with the Web port, so the message adds the conflict to the typed value.
  ui_->ExpectBox(PortRow(9, "80(Can not have the same port number as the Web port(80))"));
  EXPECT_EQ(Check_FtpSetup(config()), 1);
  EXPECT_EQ(ui_->boxes().size(), 2u);
  // The refused port stays in the box; the validators restore nothing.
  EXPECT_EQ(Text("sendPort", 1), "80");
}

TEST_F(PageChecksTest, NetworkPageOutsideExpressModeShowsEachFieldsMessage) {
  // Outside express mode, every field brings its own message in the page's order: IP, gateway,
  // mask.
  ExpectMessagesInOrder(Check_TCPIP, {
      {"IPText", kSingle, "1.2.3", Row(0, "1.2.3")},
      {"GatewayText", kSingle, "1.2.3.4.5", Row(2, "1.2.3.4.5")},
      {"MaskText", kSingle, "", Row(1, "")},
  });
}

TEST_F(PageChecksTest, NetworkPageInExpressModeCombinesTwoOrMoreZeroAddresses) {
  SetExpress(true);
  const std::string combined =
      "Enter valid TCP/IP addresses other than the defaults.\r\nFormat: ddd.ddd.ddd.ddd (ddd = 0 to 255)";
  for (const char* name : {"IPText", "MaskText", "GatewayText"}) Put(name, "0.0.0.0");
  ui_->ExpectBox(combined);
  EXPECT_EQ(Check_TCPIP(config()), 1);
  // All three zero addresses were counted, and only the combined message was shown.
  EXPECT_EQ(config().validation.ZeroAddressCount, 3);
  // A malformed address counts with a zero one.
  Put("IPText", "10.0.0.2");
  Put("MaskText", "1.2.3");
  ui_->ExpectBox(combined);
  // One zero gateway and one malformed mask make two, which again gives the combined message.
  EXPECT_EQ(Check_TCPIP(config()), 1);
  ASSERT_EQ(ui_->boxes().size(), 2u);
  EXPECT_EQ(ui_->boxes()[1].icon, forms::Icon::kNone);
  // The combined message has no icon and only an OK button.
  EXPECT_EQ(ui_->boxes()[1].buttons, forms::Buttons::kOk);
}

TEST_F(PageChecksTest, NetworkPageInExpressModeWithOneZeroAddressNamesIt) {
  SetExpress(true);
  Put("GatewayText", "0.0.0.0");
  ui_->ExpectBox(Express("Default Gateway"));
  // With only one counted, the second pass names the gateway with the express message.
  EXPECT_EQ(Check_TCPIP(config()), 1);
  EXPECT_EQ(ui_->boxes().size(), 1u);
  // Disabled boxes (BOOTP ticked) are checked all the same.
  for (const char* name : {"IPText", "MaskText", "GatewayText"}) C<forms::TextBox>(name).SetEnabled(false);
  ui_->ExpectBox(Express("Default Gateway"));
  // Disabled boxes are still checked.
  EXPECT_EQ(Check_TCPIP(config()), 1);
  Put("GatewayText", "10.0.0.1");
  // Once the gateway is valid the page passes silently, so only two boxes were shown in all.
  EXPECT_EQ(Check_TCPIP(config()), 0);
  EXPECT_EQ(ui_->boxes().size(), 2u);
}

TEST_F(PageChecksTest, CheckAllPagesStopsAtTheFirstRefusingPage) {
  Put("TelnetPortText", "1");  // the Telnet and Web page comes second
  Put("sysNameText", "");      // the system page later is not reached
  // Check_Http shows only the Telnet message, since the Web port is still valid.
  ui_->ExpectBox(PortRow(11, "1"));
  EXPECT_EQ(CheckAllPages(config()), 1);
  // Only one box: CheckAllPages stopped before the system page.
  EXPECT_EQ(ui_->boxes().size(), 1u);
  Put("TelnetPortText", "23");
  ui_->ExpectBox(Row(22, ""));
  // With Telnet fixed, the run gets as far as the SNMP system page, which refuses the empty name.
  EXPECT_EQ(CheckAllPages(config()), 1);
  EXPECT_EQ(ui_->boxes().size(), 2u);
}

}  // namespace
}  // namespace tessary::wizard::testing
