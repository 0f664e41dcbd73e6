// Reading a card into the pages (page 4's step labels and the result), the two manufacture reads
// and the version test that skips the environmental records, against the simulated card.
#include <fstream>
#include <set>

#include "forms/procedures.h"
#include "serial/card_reader.h"
#include "serial/serial_fixture.h"

namespace tessary::wizard::testing {
namespace {

// Every element of page 4's label array.
constexpr int kStatusLabels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25};

// What a card holds besides its factory record, in the card's record file form.
constexpr const char* kCardRecords =
    "NetworkSetup 0 SystemIP 10.9.8.7\n"
    "NetworkSetup 0 SubnetMask 255.255.252.0\n"
    "NetworkSetup 0 DefaultGateway 10.9.8.1\n"
    "NetworkSetup 0 TelnetPort 2323\n"
    "NetworkSetup 0 WebPort 8080\n"
    "NetworkSetup 0 FtpServerPort 21\n"
    "NetworkSetup 0 TelnetAccessEnabled 1\n"
    "NetworkSetup 0 WebAccessEnabled 1\n"
    "NetworkSetup 0 FtpServerAccessEnabled 1\n"
    "SystemSetup 0 UserName chief\n"
    "SystemSetup 0 Password keys\n"
    "SnmpAccess 0 AccessControl1Community grounds\n"
    "SnmpAccess 0 AccessControl1NMSIP 10.9.8.20\n"
    "SnmpAccess 0 AccessControl1AccessType 33\n"
    "DashwellContact 0 Contact1Name Cellar door\n";

class CardReader : public SerialTest {
 protected:
  std::string RecordsFile() {
    const std::string path = ::testing::TempDir() + "/card-records-" + std::to_string(getpid());
    std::ofstream(path) << kCardRecords;
    return path;
  }
  // A card on COM2 at 9600 baud (COM1 does not exist) holding kCardRecords.
  std::unique_ptr<Card> StartCard(std::vector<std::string> args) {
    args.insert(args.end(), {"--records", RecordsFile()});
    auto card = std::make_unique<Card>("reader", args);
    MapPorts({"", card->path()});
    return card;
  }
  // Page 4 as Next on page 2 leaves it before the read: only the first row label shows.
  void PreparePage4() {
    config().ShowPage(4);
    for (int element : kStatusLabels) C<forms::Label>("F4Label", element).SetVisible(element == 0);
  }
  std::set<int> Shown() {
    std::set<int> shown;
    for (int element : kStatusLabels)
      if (C<forms::Label>("F4Label", element).visible()) shown.insert(element);
    return shown;
  }
  // True when the card was asked for records of `kind` (a Get request payload starts 01, kind).
  static bool Asked(const Card& card, int kind) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "get 01 %02X", kind);
    return card.Logged(prefix);
  }
};

TEST(VersionPattern, LowercaseMsAndADigitAnywhere) {
  struct Case {
    const char* text;
    bool skips;
  } cases[] = {
      {"ms1", true},         {"v3.3.1ms5", true},  {"ms0 at the start", true}, {"aams9", true},
      {"v3.3.1MS5", false},  {"v3.3.1Ms5", false}, {"v3.3.1ms", false},        {"v3.3.1msx5", false},
      {"m s5", false},       {"", false},          {"v3.3.1", false},          {"ms\xd9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SkipsEnvironmentRecords(c.text), c.skips) << c.text;
}

TEST_F(CardReader, NoCardShowsOnlyTheFirstRowFailed) {
  MapPorts({});
  StartWizard();
  PreparePage4();
  EXPECT_EQ(GetSettings(config()), 1);
  EXPECT_EQ(Shown(), (std::set<int>{0, 13}));
}

TEST_F(CardReader, LoginCancelledEndsWithoutEndingPacketMode) {
  auto card = StartCard({"--user", "admin"});
  StartWizard();
  PreparePage4();
  AnswerLoginDialog("admin", "wrong", false);
  EXPECT_EQ(GetSettings(config()), 1);
  EXPECT_EQ(Shown(), (std::set<int>{0, 7, 1, 14}));
  EXPECT_FALSE(card->Logged("end packet mode"));
  EXPECT_FALSE(HeldOpen(card->path()));
}

TEST_F(CardReader, FailedFactoryReadEndsPacketModeAndClosesThePort) {
  auto card = StartCard({"--drop", "2"});  // frame 2 answers the first manufacture request
  StartWizard();
  PreparePage4();
  EXPECT_EQ(GetSettings(config()), 1);
  EXPECT_EQ(Shown(), (std::set<int>{0, 7, 1, 8, 6, 22}));
  EXPECT_FALSE(Asked(*card, 2));
  EXPECT_TRUE(card->Logged("end packet mode"));
  EXPECT_FALSE(HeldOpen(card->path()));
}

TEST_F(CardReader, FailedNetworkReadStopsTheKindsAfterIt) {
  auto card = StartCard({"--drop", "5"});  // frames 2-4 answer the manufacture reads, 5 the network's
  StartWizard();
  PreparePage4();
  EXPECT_EQ(GetSettings(config()), 1);
  EXPECT_EQ(Shown(), (std::set<int>{0, 7, 1, 8, 6, 21, 2, 15}));
  for (int kind : {3, 4, 5}) EXPECT_FALSE(Asked(*card, kind)) << "kind " << kind;
  EXPECT_TRUE(card->Logged("end packet mode"));
  EXPECT_FALSE(HeldOpen(card->path()));
}

TEST_F(CardReader, CompleteReadFillsThePagesWithTheCardsValues) {
  auto card = StartCard({});
  StartWizard();
  PreparePage4();
  C<forms::TextBox>("ContactName", 1).SetText("before the read");
  EXPECT_EQ(GetSettings(config()), 0);
  EXPECT_EQ(Shown(), (std::set<int>{0, 7, 1, 8, 6, 21, 2, 9, 3, 10, 4, 11, 5, 12}));
  EXPECT_EQ(config().serial.PortName, "COM2");
  EXPECT_EQ(C<forms::TextBox>("IPText").text(), "10.9.8.7");
  EXPECT_EQ(C<forms::TextBox>("HttpPort").text(), "8080");
  EXPECT_EQ(C<forms::TextBox>("AdminUsername").text(), "chief");
  EXPECT_EQ(C<forms::TextBox>("accnText", 1).text(), "grounds");
  EXPECT_EQ(C<forms::TextBox>("ContactName", 1).text(), "Cellar door");
  EXPECT_TRUE(card->Logged("end packet mode"));
  EXPECT_FALSE(HeldOpen(card->path()));
}

// Instance 1's version text decides: "ms" and a digit skip the environmental records, capitals do not.
TEST_F(CardReader, VersionTextDecidesWhetherTheEnvironmentIsRead) {
  struct Case {
    const char* version1;
    bool skipped;
  } cases[] = {{"v3.3.1ms5", true}, {"v3.3.1MS5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version1);
    auto card = StartCard({"--version1", c.version1});
    StartWizard();
    PreparePage4();
    C<forms::TextBox>("ContactName", 1).SetText("kept");
    EXPECT_EQ(GetSettings(config()), 0);
    const std::set<int> shown = Shown();
    EXPECT_EQ(shown.count(25), c.skipped ? 1u : 0u) << "NA";
    EXPECT_EQ(shown.count(12), c.skipped ? 0u : 1u) << "OK";
    EXPECT_EQ(Asked(*card, 4), !c.skipped);
    EXPECT_EQ(C<forms::TextBox>("ContactName", 1).text(), c.skipped ? "kept" : "Cellar door");
    WizardTest::TearDown();
  }
}

class ManufactureRead : public CardReader {
 protected:
  void LogIn() {
    ASSERT_EQ(FindComPort(config()), 0);
    ASSERT_EQ(LoginPacketMode(config()), 0);
  }
  void TearDown() override {
    EndPacketMode(config());
    CloseComPort(config());
    CardReader::TearDown();
  }
};

// The second read fills a buffer of the library's full size, whatever length the first left; the
// texts come back with the newer one first.
TEST_F(ManufactureRead, KeepsBothVersionTextsWhole) {
  const std::string long_text = "v3.3.1-" + std::string(200, 'r') + "-ms7";
  auto card = StartCard({"--version0", "v1", "--version1", long_text});
  StartWizard();
  LogIn();
  config().state.VersionLabel = "Management Card v1.0.0";
  ASSERT_EQ(ReadManufactureRecord(config()), 0);
  EXPECT_EQ(config().serial.CardVersionText0, "v1");
  EXPECT_EQ(config().serial.CardVersionText1, long_text);
  std::string first, second, third;
  EXPECT_EQ(GetCardVersionStrings(config(), first, second, third), 0);
  EXPECT_EQ(first, long_text);
  EXPECT_EQ(second, "v1");
  EXPECT_EQ(third, "Management Card v1.0.0");
}

// Both manufacture instances are empty again after the read: sending the kind sends nothing.
TEST_F(ManufactureRead, LeavesNoManufactureRecordToSend) {
  auto card = StartCard({});
  StartWizard();
  LogIn();
  ASSERT_EQ(ReadManufactureRecord(config()), 0);
  EXPECT_EQ(MERRION(ZNIKManufactureSend)("ZNIKManufactureSend"), 0);
  EXPECT_FALSE(card->Logged("data ")) << "a manufacture record reached the card";
  EXPECT_EQ(card->Records()["ManufactureSetup 0 Text0"], "Tessary Network Management Card");
}

TEST_F(ManufactureRead, FailureInTheSecondHalfKeepsTheEarlierSecondText) {
  auto card = StartCard({"--version0", "v4.0.2", "--drop", "4"});  // frame 4 answers instance 1
  StartWizard();
  LogIn();
  config().serial.CardVersionText1 = "earlier";
  EXPECT_EQ(ReadManufactureRecord(config()), 1);
  EXPECT_EQ(config().serial.CardVersionText0, "v4.0.2");
  EXPECT_EQ(config().serial.CardVersionText1, "earlier");
}

// The card's record file holds what reached it, field for field, and nothing that was not sent.
TEST_F(ManufactureRead, CardRecordsShowWhatReachedIt) {
  auto card = std::make_unique<Card>("sent", std::vector<std::string>{});
  MapPorts({card->path()});
  StartWizard();
  LogIn();
  NetworkSetup record;
  record.Enable = "XOOOOOOOOXE";
  record.SystemIP = "10.1.1.1";
  record.SubnetMask = "255.0.0.0";
  record.TelnetPort = "2300";
  ASSERT_EQ(CallWithRecord(record, MERRION(ZNIKSetNetworkSetup)), 0);
  ASSERT_EQ(MERRION(ZNIKNetworkSend)("ZNIKNetworkSend"), 0);
  auto records = card->Records();
  EXPECT_EQ(records["NetworkSetup 0 SystemIP"], "10.1.1.1");
  EXPECT_EQ(records["NetworkSetup 0 TelnetPort"], "2300");
  EXPECT_EQ(records.count("NetworkSetup 0 SubnetMask"), 0u);
}

}  // namespace
}  // namespace tessary::wizard::testing
