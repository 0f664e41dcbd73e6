// The address-list file: written and read back whole with awkward values, damaged files refused
// before anything on the page changes, the port rule.
#include "network/address_list_file.h"

#include <fstream>

#include "forms/procedures.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::ListBox;
using forms::TextBox;

// The writer's plain output: the header, the first address carrying port and login, then each
// further address alone, every line ended by CR LF.
TEST(AddressListFile, OrdinaryListIsWrittenAsBeforeAndReadBack) {
  const std::string text = AddressListText({"10.0.0.1", "10.0.0.2"}, "21", "rvt", "secret");
  EXPECT_EQ(text, "IP Address,FTP Server Port,Admin Username,Admin Password\r\n10.0.0.1,21,rvt,secret\r\n"
                  "10.0.0.2\r\n");
  // With no entries the first address field is empty, so that line begins with the comma before
  // the port.
  EXPECT_EQ(AddressListText({}, "21", "rvt", "rvt"),
            "IP Address,FTP Server Port,Admin Username,Admin Password\r\n,21,rvt,rvt\r\n");
}

TEST(AddressListFile, AwkwardValuesComeBackWhole) {
  // Each value but "plain" holds a comma, a quote, a line end or edge whitespace, which
  // SplitFields would split or trim if it were written bare. The round trip passes only if
  // CsvField quotes them.
  const char* const values[] = {"a,b", "say \"hi\"", " padded ", "\ttab", "two\r\nlines", "plain"};
  for (const char* user : values) {
    SCOPED_TRACE(user);
    AddressListFile list;
    ASSERT_EQ(ParseAddressList(AddressListText({"10.0.0.1", "10.0.0.9"}, "5000", user, user), &list),
              ListReadResult::kRead);
    EXPECT_EQ(list.user, user);
    EXPECT_EQ(list.password, user);
    EXPECT_EQ(list.first_address, "10.0.0.1");
    EXPECT_EQ(list.more_addresses, std::vector<std::string>{"10.0.0.9"});
  }
}

TEST(AddressListFile, FieldsAndDamage) {
  AddressListFile list;
  // The header is compared case by case, so "ip address" fails as a bad header.
  EXPECT_EQ(ParseAddressList("ip address,a,b,c\r\n1.2.3.4,21,u,p\r\n", &list), ListReadResult::kBadHeader);
  // Empty input has no field 1 at all, so it counts as a bad header rather than short.
  EXPECT_EQ(ParseAddressList("", &list), ListReadResult::kBadHeader);
  // Seven fields end before field 8, so this file is short.
  EXPECT_EQ(ParseAddressList("IP Address,a,b,c\r\n1.2.3.4,21,u\r\n", &list), ListReadResult::kShort);
  // Blank lines and doubled commas add nothing; four addresses on one line are four.
  ASSERT_EQ(ParseAddressList("IP Address,a,b,c\n1.1.1.1,21,u,p\n\n,,2.2.2.2\r\n3.3.3.3,4.4.4.4,5.5.5.5,6.6.6.6\n",
                             &list),
            ListReadResult::kRead);
  EXPECT_EQ(list.more_addresses.size(), 5u);
}

TEST(AddressListFile, PortRule) {
  // Ports count by value: "021" is 21, and 5000.5 lies within 5000 to 65535.
  for (const char* port : {"21", "021", "5000", "5000.5", "65535"}) EXPECT_TRUE(PortAccepted(port)) << port;
  // 20, 22, 80, 4999 and 65536 miss the ranges. "21x", "1e4" and "-21" are refused too.
  for (const char* port : {"", "20", "22", "80", "4999", "65536", "abc", "21x", "1e4", "-21"})
    EXPECT_FALSE(PortAccepted(port)) << port;
}

class AddressListPage : public WizardTest {
 protected:
  void SetUp() override {
    Open(FakeFolder("starting"));
    ASSERT_TRUE(gorlan_->Start());
  }
  std::string Write(const std::string& bytes) {
    const std::string path = start_directory_ + "/list.csv";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  ListBox& List() { return C<ListBox>("lstSendFtpIp"); }
};

// A damaged file changes nothing on the page; a good one replaces the list and the fields.
TEST_F(AddressListPage, DamagedFilesLeaveThePageAsItWas) {
  // The seeded entry shows whether a refused file touched the list.
  List().AddItem("10.0.0.7");
  const struct {
    const char* bytes;
    const char* message;
  } cases[] = {
      {"IP Address,a,b,c\r\n10.0.0.1,21,rvt\r\n", "Invalid FTP Server IP address file."},
      {"IP Address,a,b,c\r\n10.0.0.1,port,rvt,rvt\r\n10.0.0.2\r\n", "Invalid FTP Server Port!"},
      {"IP Address,a,b,c\r\n10.0.0.1,21,,rvt\r\n", "Invalid input for User Name!"},
      {"IP Address,a,b,c\r\n10.0.0.1,21,rvt,\"pass\r\nDELE x\"\r\n", "Invalid input for Password!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ui_->ExpectBox(c.message);
    OpenFtpInfo(config(), Write(c.bytes));
    // The list still holds just the seeded entry and the user name is unchanged, so each file was
    // refused before anything on the page was replaced.
    ASSERT_EQ(List().ListCount(), 1);
    EXPECT_EQ(List().List(0), "10.0.0.7");
    EXPECT_EQ(C<TextBox>("sendUsername", 1).text(), "rvt");
  }
  ui_->ExpectBox("The number of valid IP addresses read in are: 2 of 3", forms::Answer::kOk);
  OpenFtpInfo(config(), Write("IP Address,a,b,c\r\n10.0.0.1,5000,\"ad,min\",pw\r\n10.0.0.300\r\n10.0.0.2\r\n"));
  ASSERT_EQ(List().ListCount(), 2);
  EXPECT_EQ(List().List(1), "10.0.0.2");
  EXPECT_EQ(C<TextBox>("sendPort", 1).text(), "5000");
  EXPECT_EQ(C<TextBox>("sendUsername", 1).text(), "ad,min");
}

}  // namespace
}  // namespace tessary::wizard::testing
