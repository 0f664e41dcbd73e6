// Text buffers for the library and the field-enable strings built from the four selection lists,
// driven through real list boxes on a small form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "records/records.h"
#include "tessary/forms.h"
#include "tessary/forms_headless.h"

namespace tessary::wizard {
namespace {

namespace forms = tessary::forms;

// The captions are in item order. SetSubpacketEnables reads items by index, so moving a caption
// changes which field it marks.
std::vector<std::string> NetworkItems() {
  return {"System IP", "Subnet Mask", "Default Gateway", "BOOTP", "TFTP Remote Server IP",
          "FTP Remote Server IP", "FTP User Name", "FTP Password", "FTP Server Access",
          "FTP Server Port", "Telnet Access", "Telnet Port", "Web Access", "Web Port"};
}

// Items 5 to 7, the Device Manager entries, mark no field in the strings built here.
std::vector<std::string> SystemItems() {
  return {"Auto Logout Time", "Authentication Type", "Administrator Username", "Administrator Password",
          "Administrator MD5 Authentication Phrase", "Device Manager Username", "Device Manager Password",
          "Device Manager MD5 Authentication Phrase", "Name", "Contact", "Location", "Date", "Time",
          "Filename"};
}

// The wizard shows "Trap Generation" third and "Authentication Traps" fourth for each receiver.
std::vector<std::string> SnmpItems() {
  // Item 0, then items 1 to 12 for the four access-control rows at three items each, then items 13
  // to 28 for the four trap receivers at four items each: 29 items in all.
  std::vector<std::string> items{"SNMP Access"};
  for (int row = 1; row <= 4; ++row) {
    std::string n = std::to_string(row);
    items.push_back("Access Control " + n + " Community Name");
    items.push_back("Access Control " + n + " NMS IP Address");
    items.push_back("Access Control " + n + " Access Type");
  }
  for (int receiver = 1; receiver <= 4; ++receiver) {
    std::string n = std::to_string(receiver);
    items.push_back("Trap Receiver " + n + " Community Name");
    items.push_back("Trap Receiver " + n + " NMS IP Address");
    items.push_back("Trap Receiver " + n + " Trap Generation");
    items.push_back("Trap Receiver " + n + " Authentication Traps");
  }
  return items;
}

// Items 0 to 7 are the four zone name and zone pairs; items 8 to 23 are the sixteen probe
// captions, kept exactly as written.
std::vector<std::string> DashwellItems() {
  std::vector<std::string> items;
  for (int zone = 1; zone <= 4; ++zone) {
    items.push_back("Contact Zone " + std::to_string(zone) + " Name");
    items.push_back("Contact Zone " + std::to_string(zone));
  }
  for (const char* text :
       {"Probe 1 Temperature  High Threshold", "Probe 1 Temperature  High Trap",
        "Probe 1 Temperature  Low Threshold", "Probe 1 Temperature  Low Trap", "Probe 1 Humidity High Threshold",
        "Probe 1 Humidity High Trap", "Probe 1 Humidity  Low Threshold", "Probe 1 Humidity  Low Trap",
        "Probe 2 Temperature High Threshold", "Probe 2 Temperature High Trap", "Probe 2 Temperature Low Threshold",
        "Probe 2 Temperature Low Trap", "Probe 2 Humidity High Threshold", "Probe 2 Humidity High Trap",
        "Probe 2 Humidity Low Threshold", "Probe 2 Humidity Low Trap"})
    items.push_back(text);
  return items;
}

// The list pointers stay null until Build runs; the fixture calls Load in SetUp before any test
// touches them.
class SelectionForm : public forms::Form {
 public:
  explicit SelectionForm(forms::App& app) : Form(app, "SelectionForm") {}
  forms::ListBox* lstNetwork = nullptr;
  forms::ListBox* lstSystem = nullptr;
  forms::ListBox* lstSnmp = nullptr;
  forms::ListBox* lstDashwell = nullptr;

 protected:
  void Build() override {
    lstNetwork = MakeList("lstNetwork", NetworkItems());
    lstSystem = MakeList("lstSystem", SystemItems());
    lstSnmp = MakeList("lstSnmp", SnmpItems());
    lstDashwell = MakeList("lstDashwell", DashwellItems());
  }

 private:
  forms::ListBox* MakeList(const char* name, const std::vector<std::string>& items) {
    auto* list = Add<forms::ListBox>(name, nullptr, {0, 0, 200, 300});
    // Multi-select lets SelectAll and the tests select several items at once.
    list->SetMultiSelect(true);
    for (const std::string& item : items) list->AddItem(item);
    return list;
  }
};

// Field-enable strings by record, as the tests name them.
enum Rec { kNet, kAccess, kTrap, kMisc, kContact, kProbe, kSys, kRecCount };
// Indexed by Rec and used only to name the record in failure messages.
const char* const kRecNames[] = {"Network", "SnmpAccess", "SnmpTrap", "SnmpMisc",
                                 "DashwellContact", "DashwellProbe", "System"};
// The count of marks before the closing "E" for each record, in Rec order. For example, Network
// has 13, so its string has 14 characters.
const size_t kMarkCount[] = {13, 12, 16, 3, 8, 16, 12};

class FieldSelection : public ::testing::Test {
 public:
  forms::App app{"Tessary"};
  // Any message the headless forms layer reports becomes a test failure.
  forms::Headless ui{app, [](const std::string& m) { ADD_FAILURE() << m; }};
  SelectionForm form{app};
  // Kept across Build calls within one test, so a later Build must overwrite what an earlier one
  // left.
  Records records;

  void SetUp() override { form.Load(); }

  std::vector<forms::ListBox*> Lists() {
    return {form.lstNetwork, form.lstSystem, form.lstSnmp, form.lstDashwell};
  }
  void SelectAll(bool on) {
    for (forms::ListBox* list : Lists())
      for (int i = list->ListCount() - 1; i >= 0; --i) list->SetSelected(i, on);
  }
  // Returns the index of the caption. If no item has that caption, it records a failure and
  // returns -1.
  int Item(forms::ListBox& list, const std::string& caption) {
    for (int i = 0; i < list.ListCount(); ++i)
      if (list.List(i) == caption) return i;
    ADD_FAILURE() << "no item " << caption;
    return -1;
  }
  void Build() {
    EXPECT_EQ(SetSubpacketEnables(records, *form.lstNetwork, *form.lstSystem, *form.lstSnmp, *form.lstDashwell),
              0);
  }
  // The default branch serves kSys.
  std::string Enable(Rec rec) {
    switch (rec) {
      case kNet: return records.NetworkRecord.Enable;
      case kAccess: return records.SnmpAccessRecord.Enable;
      case kTrap: return records.SnmpTrapRecord.Enable;
      case kMisc: return records.SnmpMiscRecord.Enable;
      case kContact: return records.DashwellContactRecord.Enable;
      case kProbe: return records.DashwellProbeRecord.Enable;
      default: return records.SystemRecord.Enable;
    }
  }
  // kMarkCount+1 copies of "E". For example, SnmpMisc gives "EEEE".
  static std::string Empty(Rec rec) { return std::string(kMarkCount[rec] + 1, 'E'); }
  // "O" at every mark with "X" at position, then the closing "E". For example, Only(kNet, 4) gives
  // "OOOOXOOOOOOOOE".
  static std::string Only(Rec rec, size_t position) {
    std::string s(kMarkCount[rec], 'O');
    s[position] = 'X';
    return s + "E";
  }
};

// Network positions 7 and 8 stay "O" because no list item feeds them, and the manufacture string
// is always eight "E".
TEST_F(FieldSelection, EverythingSelected) {
  SelectAll(true);
  Build();
  EXPECT_EQ(records.NetworkRecord.Enable, "XXXXXXXOOXXXXE");
  EXPECT_EQ(records.SystemRecord.Enable, "XXXXXXXXXXXXE");
  EXPECT_EQ(records.SnmpAccessRecord.Enable, "XXXXXXXXXXXXE");
  EXPECT_EQ(records.SnmpTrapRecord.Enable, "XXXXXXXXXXXXXXXXE");
  EXPECT_EQ(records.SnmpMiscRecord.Enable, "XXXE");
  EXPECT_EQ(records.DashwellContactRecord.Enable, "XXXXXXXXE");
  EXPECT_EQ(records.DashwellProbeRecord.Enable, "XXXXXXXXXXXXXXXXE");
  EXPECT_EQ(records.ManufactureRecord.Enable, "EEEEEEEE");
}

// Building twice checks that a string with no "X" replaces a full one with the same number of "E".
TEST_F(FieldSelection, NothingSelectedEmptiesEveryRecord) {
  SelectAll(true);
  Build();
  SelectAll(false);
  Build();
  EXPECT_EQ(records.NetworkRecord.Enable, "EEEEEEEEEEEEEE");
  EXPECT_EQ(records.SnmpAccessRecord.Enable, "EEEEEEEEEEEEE");
  EXPECT_EQ(records.SnmpTrapRecord.Enable, "EEEEEEEEEEEEEEEEE");
  EXPECT_EQ(records.SnmpMiscRecord.Enable, "EEEE");
  EXPECT_EQ(records.DashwellContactRecord.Enable, "EEEEEEEEE");
  EXPECT_EQ(records.DashwellProbeRecord.Enable, "EEEEEEEEEEEEEEEEE");
  EXPECT_EQ(records.SystemRecord.Enable, "EEEEEEEEEEEEE");
  EXPECT_EQ(records.ManufactureRecord.Enable, "EEEEEEEE");
}

// Item 0 of the SNMP list marks position 4 of the Network string, and the three SNMP strings stay
// empty.
TEST_F(FieldSelection, SnmpAccessItemMarksTheNetworkString) {
  form.lstSnmp->SetSelected(Item(*form.lstSnmp, "SNMP Access"), true);
  Build();
  EXPECT_EQ(records.NetworkRecord.Enable, "OOOOXOOOOOOOOE");
  EXPECT_EQ(records.SnmpAccessRecord.Enable, Empty(kAccess));
  EXPECT_EQ(records.SnmpTrapRecord.Enable, Empty(kTrap));
  EXPECT_EQ(records.SnmpMiscRecord.Enable, Empty(kMisc));
}

TEST_F(FieldSelection, TrapItemsKeepTheirPositions) {
  // Item 15 (captioned "Trap Generation") selects TrapReceiver1Enabled, item 16 (captioned
  // "Authentication Traps") TrapReceiver1AuthTrap.
  ASSERT_EQ(form.lstSnmp->List(15), "Trap Receiver 1 Trap Generation");
  form.lstSnmp->SetSelected(15, true);
  Build();
  // Item 15 lands at position 8 and item 16 at position 12, the first receiver's generation and
  // authentication-trap fields.
  EXPECT_EQ(records.SnmpTrapRecord.Enable, "OOOOOOOOXOOOOOOOE");
  form.lstSnmp->SetSelected(15, false);
  form.lstSnmp->SetSelected(Item(*form.lstSnmp, "Trap Receiver 1 Authentication Traps"), true);
  Build();
  EXPECT_EQ(records.SnmpTrapRecord.Enable, "OOOOOOOOOOOOXOOOE");
}

TEST_F(FieldSelection, FtpUserNameGoesToTheSystemString) {
  // Network item 6 marks position 5 of the System string, and the Network string stays empty.
  form.lstNetwork->SetSelected(Item(*form.lstNetwork, "FTP User Name"), true);
  Build();
  EXPECT_EQ(records.SystemRecord.Enable, "OOOOOXOOOOOOE");
  EXPECT_EQ(records.NetworkRecord.Enable, Empty(kNet));
}

// Where each single item lands: record and mark position, or nowhere.
struct Target {
  int list;  // 0 lstNetwork, 1 lstSystem, 2 lstSnmp, 3 lstDashwell
  int item;
  int rec;  // -1: marks nothing
  // Ignored when rec is -1.
  size_t position;
};

// The irregular mappings are listed explicitly, and the loops below add the regular patterns, so
// the table covers all 72 items across the four lists.
std::vector<Target> ExpectedTargets() {
  std::vector<Target> t = {
      {0, 0, kNet, 0},   {0, 1, kNet, 1},   {0, 2, kNet, 2},   {0, 3, kNet, 3},   {0, 4, kSys, 3},
      {0, 5, kSys, 4},   {0, 6, kSys, 5},   {0, 7, kSys, 6},   {0, 8, kNet, 11},  {0, 9, kNet, 12},
      {0, 10, kNet, 5},  {0, 11, kNet, 9},  {0, 12, kNet, 6},  {0, 13, kNet, 10},
      {1, 0, kSys, 2},   {1, 1, kSys, 9},   {1, 2, kSys, 0},   {1, 3, kSys, 1},   {1, 4, kSys, 10},
      {1, 5, -1, 0},     {1, 6, -1, 0},     {1, 7, -1, 0},     {1, 8, kMisc, 1},  {1, 9, kMisc, 0},
      {1, 10, kMisc, 2}, {1, 11, kSys, 7},  {1, 12, kSys, 8},  {1, 13, kSys, 11},
      {2, 0, kNet, 4},
      {3, 8, kProbe, 0},  {3, 9, kProbe, 8},   {3, 10, kProbe, 2},  {3, 11, kProbe, 10},
      {3, 12, kProbe, 4}, {3, 13, kProbe, 12}, {3, 14, kProbe, 6},  {3, 15, kProbe, 14},
      {3, 16, kProbe, 1}, {3, 17, kProbe, 9},  {3, 18, kProbe, 3},  {3, 19, kProbe, 11},
      {3, 20, kProbe, 5}, {3, 21, kProbe, 13}, {3, 22, kProbe, 7},  {3, 23, kProbe, 15},
  };
  for (int row = 0; row < 4; ++row) {  // community, NMS address, access type of each row
    // For example, row 1 puts items 4, 5 and 6 at positions 1, 5 and 9.
    t.push_back({2, 1 + 3 * row, kAccess, size_t(row)});
    t.push_back({2, 2 + 3 * row, kAccess, size_t(4 + row)});
    t.push_back({2, 3 + 3 * row, kAccess, size_t(8 + row)});
  }
  for (int r = 0; r < 4; ++r) {  // community, NMS address, generation, authentication traps
    // For example, receiver index 2 puts items 21 to 24 at positions 2, 6, 10 and 14.
    t.push_back({2, 13 + 4 * r, kTrap, size_t(r)});
    t.push_back({2, 14 + 4 * r, kTrap, size_t(4 + r)});
    t.push_back({2, 15 + 4 * r, kTrap, size_t(8 + r)});
    t.push_back({2, 16 + 4 * r, kTrap, size_t(12 + r)});
  }
  for (int zone = 0; zone < 4; ++zone) {  // name, zone trap
    // For example, zone index 3 puts items 6 and 7 at positions 3 and 7.
    t.push_back({3, 2 * zone, kContact, size_t(zone)});
    t.push_back({3, 2 * zone + 1, kContact, size_t(4 + zone)});
  }
  return t;
}

// Each item is selected alone, and every record string is checked, so an item that marks a second
// field or the wrong record fails here.
TEST_F(FieldSelection, EachItemMarksExactlyItsField) {
  std::vector<Target> targets = ExpectedTargets();
  size_t items = 0;
  for (forms::ListBox* list : Lists()) items += list->ListCount();
  ASSERT_EQ(targets.size(), items);  // every item of every list is covered once

  for (const Target& t : targets) {
    forms::ListBox& list = *Lists()[t.list];
    SCOPED_TRACE(list.name() + " item " + std::to_string(t.item) + " \"" + list.List(t.item) + "\"");
    // Clearing all four lists first leaves exactly one selected item for each Build.
    SelectAll(false);
    list.SetSelected(t.item, true);
    Build();
    for (int rec = 0; rec < kRecCount; ++rec) {
      std::string want = rec == t.rec ? Only(Rec(rec), t.position) : Empty(Rec(rec));
      EXPECT_EQ(Enable(Rec(rec)), want) << kRecNames[rec];
    }
    EXPECT_EQ(records.ManufactureRecord.Enable, "EEEEEEEE");
  }
}

// Allocation of the library's text buffers.

const std::string k256Nuls(256, '\0');

// The Enable member of each record tells whether the record was given buffers.
std::vector<bool> Allocated(const Records& r) {
  // The order matches the allocated vectors in the NamesAndNumbers cases.
  return {r.ManufactureRecord.Enable == k256Nuls,     r.NetworkRecord.Enable == k256Nuls,
          r.SystemRecord.Enable == k256Nuls,          r.SnmpAccessRecord.Enable == k256Nuls,
          r.SnmpTrapRecord.Enable == k256Nuls,        r.SnmpMiscRecord.Enable == k256Nuls,
          r.DashwellContactRecord.Enable == k256Nuls, r.DashwellProbeRecord.Enable == k256Nuls};
}

// Walks the descriptor table, so any text member added to a table is checked here too.
template <class W>
void ExpectTextsAllocated(const W& record) {
  for (const auto& f : RecordTraits<W>::Fields())
    if (f.text) {
      EXPECT_EQ(record.*f.text, k256Nuls);
    }
}

// Names and numbers match exactly, so other letter case or an unknown name allocates nothing. Snmp
// covers three records and Dashwell two. A single name leaves "1", and "all" leaves "5".
TEST(AllocateStructureMemory, NamesAndNumbers) {
  // Order of the flags: Manufacture, Network, System, SnmpAccess, SnmpTrap, SnmpMisc,
  // DashwellContact, DashwellProbe.
  const struct {
    const char* name;
    std::vector<bool> allocated;
    const char* left;
  } cases[] = {
      {"Manufacture", {1, 0, 0, 0, 0, 0, 0, 0}, "1"}, {"0", {1, 0, 0, 0, 0, 0, 0, 0}, "1"},
      {"Network", {0, 1, 0, 0, 0, 0, 0, 0}, "1"},     {"1", {0, 1, 0, 0, 0, 0, 0, 0}, "1"},
      {"Snmp", {0, 0, 0, 1, 1, 1, 0, 0}, "1"},        {"2", {0, 0, 0, 1, 1, 1, 0, 0}, "1"},
      {"Dashwell", {0, 0, 0, 0, 0, 0, 1, 1}, "1"},    {"3", {0, 0, 0, 0, 0, 0, 1, 1}, "1"},
      {"System", {0, 0, 1, 0, 0, 0, 0, 0}, "1"},      {"4", {0, 0, 1, 0, 0, 0, 0, 0}, "1"},
      {"network", {0, 0, 0, 0, 0, 0, 0, 0}, "1"},     {"SNMP", {0, 0, 0, 0, 0, 0, 0, 0}, "1"},
      {"5", {0, 0, 0, 0, 0, 0, 0, 0}, "1"},           {"", {0, 0, 0, 0, 0, 0, 0, 0}, "1"},
      {"ALL", {0, 0, 0, 0, 0, 0, 0, 0}, "1"},         {"all", {1, 1, 1, 1, 1, 1, 1, 1}, "5"},
  };
  for (const auto& c : cases) {
    Records records;
    std::string name = c.name;
    // The result is 0 for every name, including names that match nothing.
    EXPECT_EQ(AllocateStructureMemory(records, name), 0);
    EXPECT_EQ(name, c.left) << c.name;
    EXPECT_EQ(Allocated(records), c.allocated) << c.name;
  }
}

// Byte members set before the call survive, while text members such as UserName, set to "apc", are
// overwritten with the buffer.
TEST(AllocateStructureMemory, AllGivesEveryTextMemberItsBuffer) {
  Records records;
  records.NetworkRecord.Instance = 3;
  records.NetworkRecord.BootpEnabled = 1;
  records.SystemRecord.Instance = 1;
  records.SystemRecord.AutoLogout = 6;
  records.SystemRecord.UserName = "apc";
  records.DashwellProbeRecord.Probe2LowHumidityTrap = 1;
  std::string name = "all";
  AllocateStructureMemory(records, name);
  EXPECT_EQ(name, "5");

  // Samples text members from every record, including the probe record's Enable, its only text
  // member.
  const std::string* texts[] = {
      &records.ManufactureRecord.Text0,         &records.ManufactureRecord.Text4,
      &records.ManufactureRecord.VersionText,   &records.NetworkRecord.SystemIP,
      &records.NetworkRecord.FtpServerPort,     &records.NetworkRecord.Spare18,
      &records.SystemRecord.UserName,           &records.SystemRecord.Time,
      &records.SystemRecord.Filename,           &records.SystemRecord.Spare14,
      &records.SnmpAccessRecord.AccessControl4NMSIP, &records.SnmpTrapRecord.TrapReceiver4NMSIP,
      &records.SnmpMiscRecord.Location,         &records.DashwellContactRecord.Contact4Name,
      &records.DashwellProbeRecord.Enable,
  };
  for (const std::string* text : texts) EXPECT_EQ(*text, k256Nuls);
  EXPECT_EQ(Allocated(records), std::vector<bool>(8, true));
  ExpectTextsAllocated(records.ManufactureRecord);
  ExpectTextsAllocated(records.NetworkRecord);
  ExpectTextsAllocated(records.SystemRecord);
  ExpectTextsAllocated(records.SnmpAccessRecord);
  ExpectTextsAllocated(records.SnmpTrapRecord);
  ExpectTextsAllocated(records.SnmpMiscRecord);
  ExpectTextsAllocated(records.DashwellContactRecord);
  ExpectTextsAllocated(records.DashwellProbeRecord);

  // Bytes and instances stay.
  EXPECT_EQ(records.NetworkRecord.Instance, 3);
  EXPECT_EQ(records.NetworkRecord.BootpEnabled, 1);
  EXPECT_EQ(records.SystemRecord.Instance, 1);
  EXPECT_EQ(records.SystemRecord.AutoLogout, 6);
  EXPECT_EQ(records.DashwellProbeRecord.Probe2LowHumidityTrap, 1);
}

}  // namespace
}  // namespace tessary::wizard
