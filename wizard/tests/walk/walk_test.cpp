// Every road of the wizard walked in its real window on a virtual display, by keyboard and mouse:
// express serial to the simulated card, a custom configuration saved and sent, an .ini with
// errors (walk_test.cpp); a BOOTP card answered, a transfer to a list of cards and a firmware
// upgrade over namespaces (walk_network_test.cpp).
#include "serial/serial_fixture.h"
#include <QListWidget>

#include "forms/attention_form.h"
#include "tests/walk/walk_roads.h"

namespace tessary::wizard::testing {
namespace {

// Express: the three addresses typed with Tab between them, Finish, the transmission window.
TEST_F(RoadTest, ExpressSerialToTheSimulatedCard) {
  Card card("walk-express", {});
  ASSERT_NO_FATAL_FAILURE(OpenForSerial(card.path(), kTimeScale));
  Walk([&] {
    Start();
    Next(21, kMouse);
    Next(24, kAltKey);
    EXPECT_TRUE(Look([](Gorlan& g) { return g.config().Get<forms::OptionButton>("UserType", 3).value(); }))
        << "Locally is chosen when no network search runs";
    Next(3, kEnter);
    Type(Of("IPText"), "10.20.30.40", "the System IP box");
    TypeAfterTab(Of("MaskText"), "255.255.255.0", "the Subnet Mask box");
    TypeAfterTab(Of("GatewayText"), "10.20.30.1", "the Default Gateway box");
    Shot("addresses-typed");
    Next(17, kMouse);
    Click(Of("FinishButton"), "Finish");
    TransmissionEnds("Transmission successful.");
  });
  const auto records = card.Records();
  EXPECT_EQ(records.count("NetworkSetup 0 SystemIP") ? records.at("NetworkSetup 0 SystemIP") : "", "10.20.30.40");
  EXPECT_EQ(records.count("NetworkSetup 0 SubnetMask") ? records.at("NetworkSetup 0 SubnetMask") : "",
            "255.255.255.0");
  EXPECT_TRUE(card.Logged("reset")) << "the card was rebooted at the end";
}

// Custom: every settings page passed with Next, a few values typed, the summary saved through
// Qt's save dialog (the .ini and the .cfg beside it), then Apply over the serial line.
TEST_F(RoadTest, CustomConfigurationSavedAndSentOverSerial) {
  Card card("walk-custom", {});
  ASSERT_NO_FATAL_FAILURE(OpenForSerial(card.path(), kTimeScale));
  const std::string ini = start_directory_ + "/walk-custom.ini";
  Walk([&] {
    Start();
    Next(21, kMouse);
    Click(Of("UserType", 1), "Custom (Advanced)");
    Next(1, kMouse);
    Next(3, kAltKey);
    if (Look([](Gorlan& g) { return g.config().Get<forms::CheckBox>("BootpCheck").value() != 0; }))
      Click(Of("BootpCheck"), "the BOOTP box");
    Type(Of("IPText"), "10.1.2.3", "the System IP box");
    TypeAfterTab(Of("MaskText"), "255.255.0.0", "the Subnet Mask box");
    TypeAfterTab(Of("GatewayText"), "10.1.0.1", "the Default Gateway box");
    Next(13, kMouse);
    if (Look([](Gorlan& g) { return g.config().Get<forms::TextBox>("Filename").text().empty(); }))
      Type(Of("Filename"), "card.bin", "the firmware file name");
    for (int page : {14, 12, 8}) Next(page, kMouse);
    Type(Of("sysNameText"), "ups-walk", "the system name");
    for (int page : {9, 6, 7, 10, 11, 15}) Next(page, page % 2 ? kAltKey : kMouse);
    Next(5, kMouse);
    EXPECT_TRUE(Look([](Gorlan& g) {
      return g.config().Get<forms::TextBox>("summaryText").text().find("10.1.2.3") != std::string::npos;
    })) << "the summary shows the typed address";
    Click(Of("SaveButton"), "Save on the summary page");
    AnswerFileDialog(ini, "Save a Configuration File");
    Shot("saved");
    Next(16, kMouse);
    Next(17, kMouse);
    Click(Of("FinishButton"), "Apply");
    TransmissionEnds("Transmission successful.");
  });
  EXPECT_NE(ReadAll(ini).find("10.1.2.3"), std::string::npos) << "the .ini holds the typed address";
  EXPECT_GT(ReadAll(start_directory_ + "/walk-custom.cfg").size(), 0u) << "the .cfg was written beside it";
  const auto records = card.Records();
  EXPECT_EQ(records.count("NetworkSetup 0 SystemIP") ? records.at("NetworkSetup 0 SystemIP") : "", "10.1.2.3");
  EXPECT_EQ(records.count("SnmpMisc 0 Name") ? records.at("SnmpMisc 0 Name") : "", "ups-walk");
}

// An .ini with mistakes opened through Qt's open dialog: the error page lists them, the report
// can be selected and copied, Back returns to the choice (a wide page: no side picture).
TEST_F(RoadTest, IniWithErrorsShowsTheErrorPage) {
  ASSERT_NO_FATAL_FAILURE(Open(SerialLibraries()));
  const std::string bad = start_directory_ + "/broken.ini";
  std::ofstream(bad) << "[NetworkTCP/IP]\nSystemIP=10.0.0.300\n[SystemUserManager]\nAutoLogout=7\n";
  Walk([&] {
    OpenFromSelectionPage(bad);
    OnPage(22);
    const std::string report = Look([](Gorlan& g) { return g.config().Get<forms::TextBox>("txtError").text(); });
    EXPECT_NE(report.find("Line 2, parse error"), std::string::npos) << report;
    // The report is read-only but can be selected and copied.
    Click(Of("txtError"), "the error report");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_NE(Gui([] { return QApplication::clipboard()->text().toStdString(); }).find("Line 2, parse error"),
              std::string::npos)
        << "the copied report";
    Back(1);
    EXPECT_TRUE(SidePictureHidden()) << "the side picture shows through the wide page";
  });
}

// A saved configuration to be sent over the network: the Attention window names the settings
// about to change; after its OK the address list page takes the typed addresses, whichever
// widget the window gave the focus back to.
TEST_F(RoadTest, TypingAfterTheAttentionWindowReachesTheAddressList) {
  ASSERT_NO_FATAL_FAILURE(Open(SerialLibraries("ready")));
  const std::string ini = start_directory_ + "/Support/defaults.ini";
  Walk([&] {
    OpenFromSelectionPage(ini);
    OnPage(3);
    for (int page : {13, 14, 12, 8, 9, 6, 7, 10, 11, 15, 5, 16}) Next(page, kMouse);
    Click(Of("sendNetwork"), "Send over the network");
    if (!Look([](Gorlan& g) { return g.config().Get<forms::ListBox>("lstNetwork").Selected(0); }))
      Click(Of("lstNetwork"), "System I.P. in the network list");
    Click(Of("NextButton"), "Next");
    auto attention = [](Gorlan& g) -> forms::Form* { return &g.attention(); };
    WaitFor("the Attention window", [this] { return gorlan_->attention().loaded() && gorlan_->attention().visible(); });
    Shot("attention");
    Click(Of(attention, "Ok"), "OK of the Attention window");
    OnPage(19);
    for (const char* address : {"10.79.0.21", "10.79.0.22"}) {
      Type(Of("sendIp"), address, "the IP address box");
      Click(Of("AddIp"), "Add IP");
    }
    WaitFor("both addresses listed in the window", [this] {
      auto* list = qobject_cast<QListWidget*>(Of("lstSendFtpIp")());
      return list && list->count() == 2;
    }, 5);
    Type(Of("sendPort", 1), "5021", "the FTP server port");
    Shot("addresses-added");
  });
  const auto listed = Look([](Gorlan& g) {
    auto& list = g.config().Get<forms::ListBox>("lstSendFtpIp");
    std::vector<std::string> items;
    for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
    return items;
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"10.79.0.21", "10.79.0.22"}));
  EXPECT_EQ(Look([](Gorlan& g) { return g.config().Get<forms::TextBox>("sendPort", 1).text(); }), "5021");
}

}  // namespace
}  // namespace tessary::wizard::testing
