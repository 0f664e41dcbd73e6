// The page tables: every page builds, names are unique, containers exist, everything lies inside
// its container, and the controls the wizard's handlers use are on the pages the wizard expects.
#include <gtest/gtest.h>

#include "forms/table_form.h"
#include "pages/pages.h"
#include "tessary/forms_headless.h"

namespace tessary::wizard {
namespace {

using forms::Kind;

// Builds every page onto one form so the tests can inspect all 27 pages at once. Each page gets a
// frame control that is element p of its frame array, sized by kWideFrame or kNarrowFrame, and its
// rows are added into that frame. An exception during the build ends the loop and leaves its
// message in error; an empty error means every page was added.
class PagesOnly : public TableForm {
 public:
  explicit PagesOnly(forms::App& app) : TableForm(app, "PagesOnly") {}
  std::string error;

 protected:
  void Build() override {
    ResetTables();
    SetSize(kFormWidth, kFormHeight);
    try {
      for (int p = 0; p < kPageCount; ++p) {
        const PageSpec& page = Page(p);
        ControlSpec frame{.kind = Kind::kFrame, .name = page.frame, .index = p,
                          .rect = page.wide ? kWideFrame : kNarrowFrame, .caption = page.caption};
        // AddRow adds the frame first, and its result goes to AddRows, so rows with an empty
        // container land in this page's frame. The frame therefore comes before its controls.
        AddRows(page.controls, AddRow(frame));
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
};

// These kinds have no position on screen. Their rows carry no rect, like the common dialogs on
// page 5, so the geometry tests skip them.
bool HasGeometry(Kind kind) {
  return kind != Kind::kTimer && kind != Kind::kCommonDialog && kind != Kind::kAudio;
}

// A single control prints as its name and an array element as name(index), for example
// txtMD5Auth(1).
std::string Describe(const forms::Control& c) {
  return c.index() < 0 ? c.name() : c.name() + "(" + std::to_string(c.index()) + ")";
}

// Members are built in declaration order, so app exists before ui and form use it. The headless UI
// turns any message it reports into a test failure.
class PagesTest : public ::testing::Test {
 protected:
  forms::App app{"Tessary"};
  forms::Headless ui{app, [](const std::string& m) { ADD_FAILURE() << m; }};
  PagesOnly form{app};
};

TEST_F(PagesTest, EveryPageBuildsWithUniqueNamesAndKnownContainers) {
  form.Load();
  // An empty error means Page and AddRows succeeded for all 27 page numbers.
  EXPECT_EQ(form.error, "");
  for (int p = 0; p < kPageCount; ++p) {
    // Each table's own page field must match its position in Page's array.
    EXPECT_EQ(Page(p).page, p);
    EXPECT_FALSE(Page(p).controls.empty()) << "page " << p << " has no controls";
  }
}

TEST_F(PagesTest, ControlsLieInsideTheirContainers) {
  form.Load();
  for (forms::Control* c : form.controls()) {
    // Controls with no container are skipped. Because rects are relative, each rect is checked
    // against its container's width and height only; for example, sysNameText ends at 168 + 248 =
    // 416, within its 432 wide frame.
    if (!HasGeometry(c->kind()) || !c->container()) continue;
    const forms::Rect& r = c->geometry();
    const forms::Rect& box = c->container()->geometry();
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left + r.width <= box.width && r.top + r.height <= box.height)
        << Describe(*c) << " lies outside " << Describe(*c->container());
    EXPECT_TRUE(r.width > 0 && r.height > 0) << Describe(*c) << " has no size";
  }
}

TEST_F(PagesTest, ControlsShownTogetherDoNotOverlap) {
  form.Load();
  auto shown = [](const forms::Control& c) { return c.visible() && HasGeometry(c.kind()); };
  const auto& all = form.controls();
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      const forms::Control& a = *all[i];
      const forms::Control& b = *all[j];
      // Only pairs that share a container are compared, and hidden controls are left out.
      if (!shown(a) || !shown(b) || !a.container() || a.container() != b.container()) continue;
      const forms::Rect &x = a.geometry(), &y = b.geometry();
      // The comparisons are strict, so rects that only share an edge do not count as overlapping.
      bool overlap = x.left < y.left + y.width && y.left < x.left + x.width && x.top < y.top + y.height &&
                     y.top < x.top + x.height;
      EXPECT_FALSE(overlap) << Describe(a) << " overlaps " << Describe(b);
    }
  }
}

// Controls that the wizard's handlers reach, by page: name, element, kind.
struct Expected {
  int page;
  const char* name;
  int index;
  Kind kind;
};
// Entries with kSingle name single controls; the others name one element of an array, such as
// elements 83 and 86 of Label on page 0.
const Expected kExpected[] = {
    {0, "lblDllVer", 0, Kind::kLabel},          {0, "lblIniDllVer", 1, Kind::kLabel},
    {0, "lblBootpDllVer", kSingle, Kind::kLabel}, {0, "GuiVersion", kSingle, Kind::kLabel},
    {0, "Animation3", kSingle, Kind::kAnimation}, {0, "Frame1", kSingle, Kind::kFrame},
    {0, "Label", 83, Kind::kLabel},             {0, "Label", 86, Kind::kLabel},
    {0, "cmdBootpConfig", kSingle, Kind::kCommandButton},
    {1, "NewFileCheck", kSingle, Kind::kOptionButton}, {1, "FileOption", kSingle, Kind::kOptionButton},
    {1, "AdapterOption", kSingle, Kind::kOptionButton}, {1, "optFirmwareUpgrade", kSingle, Kind::kOptionButton},
    {1, "Label", 77, Kind::kLabel},             {1, "Version", kSingle, Kind::kComboBox},
    {1, "OpenConfig", kSingle, Kind::kCommonDialog},
    {3, "IPText", kSingle, Kind::kTextBox},     {3, "MaskText", kSingle, Kind::kTextBox},
    {3, "GatewayText", kSingle, Kind::kTextBox}, {3, "BootpCheck", kSingle, Kind::kCheckBox},
    {3, "TCPIPLabel1", kSingle, Kind::kLabel},
    {4, "F4Label", 0, Kind::kLabel},            {4, "F4Label", 25, Kind::kLabel},
    {5, "summaryText", kSingle, Kind::kTextBox}, {5, "PrintButton", kSingle, Kind::kCommandButton},
    {5, "SaveButton", kSingle, Kind::kCommandButton},
    {6, "accnText", 1, Kind::kTextBox},         {6, "acnmsText", 4, Kind::kTextBox},
    {6, "acreOption", 1, Kind::kOptionButton},  {6, "acnaOption", 4, Kind::kOptionButton},
    {6, "SNMPCheck", kSingle, Kind::kCheckBox},
    {7, "tr1cnText", kSingle, Kind::kTextBox},  {7, "tr4nmsText", kSingle, Kind::kTextBox},
    {7, "tr1teCheck", kSingle, Kind::kCheckBox}, {7, "tr4ateCheck", kSingle, Kind::kCheckBox},
    {8, "sysNameText", kSingle, Kind::kTextBox}, {8, "FullDate", kSingle, Kind::kTextBox},
    {8, "SysTime", kSingle, Kind::kTextBox},    {8, "setCurDateTime", kSingle, Kind::kCheckBox},
    {9, "AdminUsername", kSingle, Kind::kTextBox}, {9, "UserPassword", kSingle, Kind::kTextBox},
    {9, "txtMD5Auth", 0, Kind::kTextBox},       {9, "txtMD5Auth", 1, Kind::kTextBox},
    {9, "LogoutTime", kSingle, Kind::kComboBox}, {9, "chkMD5Auth", kSingle, Kind::kComboBox},
    {10, "ContactName", 1, Kind::kTextBox},     {10, "ContactZone", 4, Kind::kCheckBox},
    {11, "Probe1HiTmpVal", kSingle, Kind::kComboBox}, {11, "Probe2LoHumTrap", kSingle, Kind::kCheckBox},
    {12, "Filename", kSingle, Kind::kTextBox},
    {13, "TelnetPortText", kSingle, Kind::kTextBox}, {13, "HttpActive", kSingle, Kind::kCheckBox},
    {14, "FtpServerPort", kSingle, Kind::kTextBox}, {14, "FtpServerActive", kSingle, Kind::kCheckBox},
    {15, "tbsOptions", kSingle, Kind::kTabStrip}, {15, "picOptions", 3, Kind::kPictureBox},
    {15, "lstNetwork", kSingle, Kind::kListBox}, {15, "lstDashwell", kSingle, Kind::kListBox},
    {15, "SelectAll", 3, Kind::kCommandButton},
    {16, "sendSerial", kSingle, Kind::kOptionButton}, {16, "sendNetwork", kSingle, Kind::kOptionButton},
    {17, "Label", 59, Kind::kLabel},            {17, "chkStartBrowser", 0, Kind::kCheckBox},
    {18, "FTPSummary", 2, Kind::kLabel},        {18, "TransmitionType", 1, Kind::kOptionButton},
    {18, "txtResponse", kSingle, Kind::kTextBox}, {18, "RebootBar", kSingle, Kind::kProgressBar},
    {19, "lstSendFtpIp", kSingle, Kind::kListBox}, {19, "sendIp", kSingle, Kind::kTextBox},
    {19, "sendPort", 1, Kind::kTextBox},        {19, "sendUsername", 1, Kind::kTextBox},
    {19, "sendPassword", 1, Kind::kTextBox},
    {20, "txtPlatPath", kSingle, Kind::kTextBox}, {20, "txtApplPath", kSingle, Kind::kTextBox},
    {21, "UserType", 0, Kind::kOptionButton},   {21, "UserType", 1, Kind::kOptionButton},
    {22, "txtError", kSingle, Kind::kTextBox},
    {23, "BootpMacAddr", kSingle, Kind::kComboBox}, {23, "BootpTCPIP", 2, Kind::kTextBox},
    {23, "BootpLog", kSingle, Kind::kTextBox},  {23, "Label", 57, Kind::kLabel},
    {24, "UserType", 3, Kind::kOptionButton},   {24, "UserType", 4, Kind::kOptionButton},
    {26, "Description", 2, Kind::kTextBox},     {26, "SendDescription", kSingle, Kind::kCheckBox},
    {26, "chkStartBrowser", 1, Kind::kCheckBox},
};

TEST_F(PagesTest, HandlersFindTheirControlsOnTheirPages) {
  form.Load();
  for (const Expected& e : kExpected) {
    forms::Control* c = form.Find(e.name, e.index);
    ASSERT_NE(c, nullptr) << e.name << "(" << e.index << ") is missing";
    EXPECT_EQ(c->kind(), e.kind) << Describe(*c);
    const forms::Control* frame = c;
    while (frame->container()) frame = frame->container();
    EXPECT_EQ(frame->name(), Page(e.page).frame) << Describe(*c);
    EXPECT_EQ(frame->index(), e.page) << Describe(*c);
  }
}

TEST_F(PagesTest, OptionGroupsStartWithTheirDesignChoice) {
  form.Load();
  // Option buttons start selected from kChecked in their rows. UserType elements 0 and 1 are
  // expected on page 21 and elements 3 and 4 on page 24, and each page has its own selected
  // element.
  EXPECT_TRUE(form.Get<forms::OptionButton>("NewFileCheck").value());
  EXPECT_TRUE(form.Get<forms::OptionButton>("sendSerial").value());
  EXPECT_TRUE(form.Get<forms::OptionButton>("UserType", 0).value());
  EXPECT_TRUE(form.Get<forms::OptionButton>("UserType", 4).value());
  EXPECT_FALSE(form.Get<forms::OptionButton>("UserType", 1).value());
  EXPECT_FALSE(form.Get<forms::OptionButton>("UserType", 3).value());
}

// Each trap receiver's two selection items name the byte they select: the first the trap
// generation switch, the second the authentication traps.
TEST_F(PagesTest, TrapItemsNameWhatTheySelect) {
  form.Load();
  auto& snmp = form.Get<forms::ListBox>("lstSnmp");
  // lstSnmp must have 29 items, indexes 0 to 28. Receiver n's Trap Generation item is at 11 + 4n,
  // its Authentication Traps item right after it, and its Community Name two before it. Receiver 1
  // gives 13, 15 and 16, and receiver 4 gives 25, 27 and 28, the last item.
  ASSERT_EQ(snmp.ListCount(), 29);
  for (int receiver = 1; receiver <= 4; ++receiver) {
    int first = 11 + 4 * receiver;
    std::string n = std::to_string(receiver);
    EXPECT_EQ(snmp.List(first - 2), "Trap Receiver " + n + " Community Name");
    EXPECT_EQ(snmp.List(first), "Trap Receiver " + n + " Trap Generation");
    EXPECT_EQ(snmp.List(first + 1), "Trap Receiver " + n + " Authentication Traps");
  }
}

TEST_F(PagesTest, ThresholdCombosStartAtTheirDefaults) {
  form.Load();
  // Each default value is in the combo's text, while its caption stays empty.
  EXPECT_EQ(form.Get<forms::ComboBox>("Probe1HiTmpVal").text(), "60");
  EXPECT_EQ(form.Get<forms::ComboBox>("Probe1LoTmpVal").text(), "0");
  EXPECT_EQ(form.Get<forms::ComboBox>("Probe2HiHumVal").text(), "90");
  EXPECT_EQ(form.Get<forms::ComboBox>("Probe2LoHumVal").text(), "10");
  EXPECT_EQ(form.Get<forms::ComboBox>("Probe1HiTmpVal").caption(), "");
}

}  // namespace
}  // namespace tessary::wizard
