// The settings list (.csv): its bytes, reading it back, and the lists the reader refuses.
#include "files/settings_list.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "forms/login_form.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

// The refusal texts SettingsListMessage is expected to give for kBadVersion and kInvalidData; the
// file tests compare them with the message box and the error page.
constexpr const char* kBadVersion = "Error opening file: bad version!";
constexpr const char* kInvalidData = "Error opening file: invalid data!";

// A table as a rebuild leaves it, with a quote and a line end in two cells.
SummaryTable FilledTable() {
  // Row 0 holds what ShowSummary puts there. Sections open on rows 1, 16, 31, 46, 61 and 76 (row %
  // 15 == 1), every third row is marked "NO ", and row 26 has no mark, like the Current Date/Time
  // row. Every value holds a comma, so it reads back only if the writer quotes it.
  SummaryTable t;
  t.SummarySection[0] = kSettingsListHeader;
  t.SummaryCaption[0] = "0";
  t.SummaryValue[0] = "0";
  t.SummarySelect[0] = "Send";
  for (int row = 1; row < kSettingsListRows; ++row) {
    t.SummarySection[row] = row % 15 == 1 ? "Section " + std::to_string(row) : "";
    t.SummaryCaption[row] = "Caption " + std::to_string(row);
    t.SummaryValue[row] = "value, " + std::to_string(row);
    t.SummarySelect[row] = row == 26 ? "" : row % 3 == 0 ? "NO " : "YES";
  }
  // A quote that must be doubled and a CR LF inside a cell; both must survive inside their quotes.
  t.SummaryValue[24] = "the \"north\" room";
  t.SummaryValue[25] = "floor 2\r\nrack 7";
  return t;
}

// One line of the list: 83 copies of the cell, each quoted, commas between them and no line end.
std::string Quoted83(const std::string& cell) {
  std::string line;
  for (int i = 0; i < kSettingsListRows; ++i) line += (i ? ",\"" : "\"") + cell + "\"";
  return line;
}

TEST(SettingsListText, EmptyTableGivesFourLinesOfEmptyQuotedItemsWithoutFinalLineEnd) {
  SummaryTable empty;
  std::string line = Quoted83("");
  EXPECT_EQ(SettingsListText(empty), line + "\r\n" + line + "\r\n" + line + "\r\n" + line);
}

TEST(SettingsListText, MarksAreLowerCaseAndEmbeddedQuotesDoubled) {
  std::string text = SettingsListText(FilledTable());
  // rfind at position 0 tests how the text starts: the header, row 1's section, then row 2's empty
  // section.
  EXPECT_EQ(text.rfind("\"Management Card v1.0.0\",\"Section 1\",\"\",", 0), 0u);
  EXPECT_NE(text.find(",\"the \"\"north\"\" room\","), std::string::npos);
  EXPECT_NE(text.find(",\"floor 2\r\nrack 7\","), std::string::npos);
  size_t marks = text.rfind("\r\n\"send\",");
  ASSERT_NE(marks, std::string::npos);
  EXPECT_EQ(text.substr(marks + 2, 25), "\"send\",\"yes\",\"yes\",\"no \",");
  EXPECT_EQ(text.back(), '"');
  // No upper-case YES appears anywhere, so no mark was written in the table's own case.
  EXPECT_EQ(text.find("YES"), std::string::npos);
}

TEST(ReadSettingsList, WrittenListReadsBackWithTheMarksCaseRestored) {
  const SummaryTable written = FilledTable();
  SummaryTable read;
  // A row past 82, set beforehand, shows that the reader leaves alone the rows the list does not
  // carry.
  read.SummaryValue[90] = "spare row";
  ASSERT_EQ(ReadSettingsList(SettingsListText(written), read), SettingsListResult::kRead);
  EXPECT_EQ(read.SummarySection, written.SummarySection);
  EXPECT_EQ(read.SummaryCaption, written.SummaryCaption);
  SummaryColumn values = written.SummaryValue;
  values[90] = "spare row";  // rows past 82 are never written
  EXPECT_EQ(read.SummaryValue, values);
  EXPECT_EQ(read.SummarySelect, written.SummarySelect);
  EXPECT_EQ(read.SummarySelect[0], "Send");
  EXPECT_EQ(read.SummarySelect[3], "NO ");
}

TEST(ReadSettingsList, UnquotedItemsAndBareLineFeedsAreRead) {
  // A header and 82 unquoted items on each line, bare LF line ends and no end on the last line.
  // The reader must still fill all 83 rows and turn "yes" into "YES".
  std::string text = kSettingsListHeader;
  for (int i = 1; i < 83; ++i) text += ",s" + std::to_string(i);
  text += "\n0";
  for (int i = 1; i < 83; ++i) text += ",c" + std::to_string(i);
  text += "\n0";
  for (int i = 1; i < 83; ++i) text += ",v" + std::to_string(i);
  text += "\nsend";
  for (int i = 1; i < 83; ++i) text += ",yes";
  SummaryTable t;
  ASSERT_EQ(ReadSettingsList(text, t), SettingsListResult::kRead);
  EXPECT_EQ(t.SummarySection[82], "s82");
  EXPECT_EQ(t.SummaryCaption[1], "c1");
  EXPECT_EQ(t.SummaryValue[82], "v82");
  EXPECT_EQ(t.SummarySelect[82], "YES");
}

// Every list the reader refuses leaves the table exactly as it was.
struct Refused {
  const char* name;
  std::string text;
  SettingsListResult result;
};

// Replaces only the first match of `from`, and fails the test, naming the pattern, when `from` is
// absent.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(ReadSettingsList, RefusedListsLeaveTheTableUntouched) {
  const std::string good = SettingsListText(FilledTable());
  // An empty table writes an empty header, which is refused as a wrong version. A changed first
  // item on the caption line is also refused as a version, while a wrong first item on the value
  // line counts as invalid data.
  const std::vector<Refused> cases = {
      {"other version", Replace(good, "v1.0.0", "v1.0.1"), SettingsListResult::kBadVersion},
      {"header in other case", Replace(good, "Management Card", "management card"), SettingsListResult::kBadVersion},
      {"empty header", SettingsListText(SummaryTable{}), SettingsListResult::kBadVersion},
      {"caption marker", Replace(good, "\r\n\"0\",\"Caption 1\"", "\r\n\"1\",\"Caption 1\""),
       SettingsListResult::kBadVersion},
      {"value marker", Replace(good, "\r\n\"0\",\"value, 1\"", "\r\n\"x\",\"value, 1\""),
       SettingsListResult::kInvalidData},
      {"empty file", "", SettingsListResult::kInvalidData},
      {"unclosed quote", good.substr(0, good.size() - 1), SettingsListResult::kInvalidData},
      {"text after a closing quote", Replace(good, "\"Caption 5\",", "\"Caption 5\"x,"),
       SettingsListResult::kInvalidData},
  };
  for (const Refused& c : cases) {
    SummaryTable t;
    // The sentinel in row 1 and row 0's empty header must survive each refused read.
    t.SummaryValue[1] = "kept";
    EXPECT_EQ(ReadSettingsList(c.text, t), c.result) << c.name;
    EXPECT_EQ(t.SummarySection[0], "") << c.name;
    EXPECT_EQ(t.SummaryValue[1], "kept") << c.name;
  }
}

TEST(ReadSettingsList, EveryListCutShortIsRefused) {
  const std::string good = SettingsListText(FilledTable());
  // Cut after each item: the last line's final item still has its closing quote to lose.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    // Cuts fall at every comma and CR, including those inside the quoted "value, N" and "floor
    // 2\r\nrack 7" cells, where the cut leaves a quote open. The full text, which ends in its
    // closing quote, is never tried.
    if (good[cut] != ',' && good[cut] != '\r') continue;
    SummaryTable t;
    ASSERT_EQ(ReadSettingsList(std::string_view(good).substr(0, cut), t), SettingsListResult::kInvalidData)
        << "cut at " << cut;
    ASSERT_EQ(t.SummaryCaption[1], "");
  }
}

// The form's services: the save dialog and the file, the refusal on the error page.
class SettingsListFileTest : public WizardTest {
 protected:
  void SetUp() override {
    // The wizard is started on a fake folder and the login is cancelled. Each test then gets its
    // own folder, named with the process id.
    Open(FakeFolder("starting"));
    ASSERT_TRUE(gorlan_->Start());
    forms::person::Click(gorlan_->login().Get<forms::CommandButton>("cmdCancel"));
    dir_ = ::testing::TempDir() + "/settings-list-" + std::to_string(getpid());
    mkdir(dir_.c_str(), 0755);
  }
  void TearDown() override {
    WizardTest::TearDown();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
};

TEST_F(SettingsListFileTest, SavedThroughTheDialogAndReadBack) {
  config().summary = FilledTable();
  const std::string path = dir_ + "/list.csv";
  ui_->ExpectFile(forms::DialogKind::kSave, path);
  saveConfigFile(config());
  ASSERT_EQ(ui_->file_dialogs().size(), 1u);
  EXPECT_EQ(ui_->file_dialogs()[0].title, "Save Default Configuration File");
  EXPECT_EQ(ReadAll(path), SettingsListText(FilledTable()));

  config().summary = SummaryTable{};
  config().state.LoadResult = 1;
  // A read that succeeds leaves LoadResult as it was and shows no box.
  EXPECT_EQ(ReadSettingsListFile(config(), path), 0);
  EXPECT_EQ(config().summary.SummaryValue, FilledTable().SummaryValue);
  EXPECT_EQ(config().state.LoadResult, 1);
  EXPECT_TRUE(ui_->boxes().empty());
}

TEST_F(SettingsListFileTest, CancelledDialogWritesNothing) {
  // An empty name from the faked dialog is taken as a cancel: no file is written and no box is
  // shown.
  ui_->ExpectFile(forms::DialogKind::kSave, "");
  saveConfigFile(config());
  EXPECT_TRUE(ui_->boxes().empty());
}

TEST_F(SettingsListFileTest, UnwritableFileIsReported) {
  // A folder that does not exist makes the write fail; the system's error text is shown with the
  // exclamation icon.
  ui_->ExpectFile(forms::DialogKind::kSave, dir_ + "/missing-folder/list.csv");
  ui_->ExpectBox("No such file or directory");
  saveConfigFile(config());
  EXPECT_EQ(ui_->boxes().back().icon, forms::Icon::kExclamation);
}

TEST_F(SettingsListFileTest, RefusedListIsShownOnTheErrorPageAndFailsTheLoad) {
  const std::string path = dir_ + "/old.csv";
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(path, std::ios::binary) << Replace(SettingsListText(FilledTable()), "v1.0.0", "v0.9");
  config().summary.SummaryCaption[7] = "before";
  ui_->ExpectBox(kBadVersion);
  EXPECT_EQ(ReadSettingsListFile(config(), path), 1);
  EXPECT_EQ(C<forms::TextBox>("txtError").text(), kBadVersion);
  EXPECT_EQ(config().state.LoadResult, 0);
  EXPECT_EQ(config().summary.SummaryCaption[7], "before");

  // Opening the stream again truncates the file. 900 bytes cut the list short, so the read is
  // refused as invalid data and the table still holds "before".
  std::ofstream(path, std::ios::binary) << SettingsListText(FilledTable()).substr(0, 900);
  ui_->ExpectBox(kInvalidData);
  EXPECT_EQ(ReadSettingsListFile(config(), path), 1);
  EXPECT_EQ(config().summary.SummaryCaption[7], "before");
}

}  // namespace
}  // namespace tessary::wizard::testing
