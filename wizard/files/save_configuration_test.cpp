// Saving through the real Merrion and Quillet: the round trip from files to pages and back to
// files, the .cfg names, atomic saves that keep the mode, and every failure left unsaved.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "files/config_paths.h"
#include "files/files_fixture.h"
#include "files/stored_records.h"
#include "network/transfer_list.h"
#include "forms/procedures.h"
#include "records/records.h"

namespace tessary::wizard::testing {
namespace {

using forms::Answer;
using forms::DialogKind;
namespace person = forms::person;

constexpr size_t kCfgHeader = 128;

// Every section over the defaults, with values the defaults do not have.
constexpr const char* kSite =
    "[NetworkTCP/IP]\nSystemIP=10.20.30.40\nSubnetMask=255.255.0.0\nBootp=disabled\n"
    "[NetworkFTPClient]\nRemoteUserName=loader\n"
    "[NetworkTelnet]\nPort=5023\n"
    "[NetworkSNMP]\nAccessControl2Community=second ring\nAccessControl3AccessType=write\n"
    "TrapReceiver4NMSIP=10.0.4.4\nTrapReceiver4Enabled=disabled\n"
    "[SystemID]\nLocation=Rack 7\n"
    "[SystemUserManager]\nAuthentication=MD5\nAutoLogout=10\nDeviceAuthPhrase=a phrase of the device manager\n"
    "[Dashwell]\nContact3Name=Door\nContact3ZoneTrap=enabled\nProbe2LowHumidityThreshold=25\n";

class SaveTest : public FilesTest {
 protected:
  // The summary of the pages as the summary page's Next rebuilds it.
  void Summarise() {
    SetSubpacketEnables(config().records, C<forms::ListBox>("lstNetwork"), C<forms::ListBox>("lstSystem"),
                        C<forms::ListBox>("lstSnmp"), C<forms::ListBox>("lstDashwell"));
    ShowSummary(config());
  }
  // Saves under `path`; `boxes` are the messages the save must show, in order.
  void Save(const std::string& path, std::initializer_list<std::string> boxes = {}) {
    ui_->ExpectFile(DialogKind::kSave, path);
    for (const std::string& box : boxes) ui_->ExpectBox(box);
    SaveButton_Click(config());
    EXPECT_EQ(ui_->PendingAnswers(), 0u);
  }
  void LoadDefaults() {
    openDefaults(config());
    ASSERT_EQ(config().state.LoadResult, 1);
    Summarise();
  }
  // Quillet's result for the file, parsed alone into an emptied structure memory.
  int ParseAlone(const std::string& path) {
    QUILLET(InitZNIKStructures)();
    QUILLET(InitialStructures)();
    return QUILLET(ParseIniFile)(path.c_str(), Path("check.log").c_str());
  }
  mode_t Mode(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
  }
};

TEST_F(SaveTest, RoundTripThroughPagesGivesTheSameRecordsAndTheFramesMerrionWouldSend) {
  WriteBytes(Path("site.ini"), kSite);
  ui_->ExpectFile(DialogKind::kOpen, Path("site.ini"));
  OpenConfigFile(config());
  ASSERT_EQ(config().state.LoadResult, 1) << ErrorText();
  // The pages: the chosen file's values over the defaults file's.
  EXPECT_EQ(Text("IPText"), "10.20.30.40");
  EXPECT_EQ(Text("GatewayText"), "0.0.0.0");
  EXPECT_EQ(Text("TelnetPortText"), "5023");
  EXPECT_EQ(Text("sysLocText"), "Rack 7");
  EXPECT_EQ(Text("sysNameText"), "Unknown");
  EXPECT_EQ(Text("accnText", 2), "second ring");
  EXPECT_EQ(Text("ContactName", 3), "Door");
  EXPECT_EQ(Text("txtMD5Auth", 1), "a phrase of the device manager");
  // Every field of the two files as Merrion holds it now.
  Configuration loaded = ReadConfiguration(true);

  Summarise();
  Save(Path("out.ini"));
  EXPECT_TRUE(ui_->boxes().empty()) << ui_->boxes().front().text;
  EXPECT_TRUE(config().state.SettingsSaved);
  const std::string cfg = ReadBytes(Path("out.cfg"));
  ASSERT_GT(cfg.size(), kCfgHeader);
  EXPECT_EQ(cfg.substr(10, 8), std::string("out.cfg\0", 8));  // the header names the final file

  // Alone, the saved file parses without an error into the same records.
  ASSERT_EQ(ParseAlone(Path("out.ini")), 0) << ReadBytes(Path("check.log"));
  EXPECT_EQ(ReadBytes(Path("check.log")), "");
  Configuration reparsed = StoredConfiguration();
  EXPECT_EQ(StoredMarks(), 81u);  // every key of the two files, and the clock the page shows
  EXPECT_EQ(reparsed.administrator.Date, Text("FullDate"));
  EXPECT_EQ(reparsed.administrator.Time, Text("SysTime"));
  loaded.administrator.Date = Text("FullDate");
  loaded.administrator.Time = Text("SysTime");
  EXPECT_EQ(Describe(reparsed), Describe(Masked(loaded, reparsed)));

  // The .cfg carries the frames Merrion writes for those records.
  char folder[PATH_MAX];
  std::string here = dir_ + "/";
  here.copy(folder, sizeof folder - 1);
  folder[here.size()] = '\0';
  ASSERT_EQ(MERRION(ZNIKSaveBinFile)(folder, "reference.cfg"), 0);
  EXPECT_EQ(cfg.substr(kCfgHeader), ReadBytes(Path("reference.cfg")).substr(kCfgHeader));
}

TEST_F(SaveTest, BinaryFileIsNamedAfterTheLastExtensionOnly) {
  LoadDefaults();
  WriteBytes(Path("site.cfg"), "another configuration");
  struct Case {
    const char* chosen;
    const char* binary;
  };
  for (const Case& c : {Case{"site.ini", "site.cfg"}, Case{"site.v2.ini", "site.v2.cfg"}, Case{"plain", "plain.cfg"}}) {
    SCOPED_TRACE(c.chosen);
    if (std::string(c.chosen) != "site.ini") {
      Save(Path(c.chosen));
      EXPECT_TRUE(config().state.SettingsSaved);
      EXPECT_TRUE(Exists(Path(c.chosen)));
      EXPECT_TRUE(Exists(Path(c.binary)));
    }
  }
  EXPECT_EQ(ReadBytes(Path("site.cfg")), "another configuration");
  Save(Path("site.ini"));
  EXPECT_NE(ReadBytes(Path("site.cfg")), "another configuration");
  EXPECT_EQ(ReadBytes(Path("site.ini")), ReadBytes(Path("plain")));
  EXPECT_TRUE(ui_->boxes().empty());
}

TEST_F(SaveTest, ACfgNameForTheTextFileIsRefused) {
  LoadDefaults();
  for (const char* name : {"site.cfg", "Site.CFG"}) {
    config().state.SettingsSaved = true;
    Save(Path(name), {"The name " + Path(name) + " is the name of a binary configuration file. Please save under "
                      "a name ending in .ini; the binary file is written beside it."});
    EXPECT_FALSE(Exists(Path(name)));
    EXPECT_FALSE(config().state.SettingsSaved);
  }
}

TEST_F(SaveTest, SaveBinaryFileWithoutAFolderWritesInTheCurrentDirectory) {
  LoadDefaults();
  SetAllSettings(config());
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  std::string name = "qeltemp.cfg";
  saveBinaryFile(config(), name);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(name, "qeltemp.cfg");
  EXPECT_TRUE(Exists(Path("qeltemp.cfg")));
  std::string full = Path("tmpbtp.ini");
  saveBinaryFile(config(), full);
  EXPECT_EQ(full, "tmpbtp.cfg");
  EXPECT_TRUE(Exists(Path("tmpbtp.cfg")));
}

TEST_F(SaveTest, SavesReplaceAtomicallyAndKeepTheMode) {
  LoadDefaults();
  WriteBytes(Path("out.ini"), "old text");
  WriteBytes(Path("out.cfg"), "old binary");
  ::chmod(Path("out.ini").c_str(), 0640);
  ::chmod(Path("out.cfg").c_str(), 0604);
  // A link planted at a name is replaced, never followed.
  WriteBytes(Path("victim"), "keep me");
  ASSERT_EQ(::symlink(Path("victim").c_str(), Path("linked.ini").c_str()), 0);
  Save(Path("out.ini"));
  Save(Path("linked.ini"));
  EXPECT_TRUE(config().state.SettingsSaved);
  EXPECT_EQ(Mode(Path("out.ini")), 0640u);
  EXPECT_EQ(Mode(Path("out.cfg")), 0604u);
  EXPECT_NE(ReadBytes(Path("out.ini")), "old text");
  EXPECT_EQ(ReadBytes(Path("victim")), "keep me");
  EXPECT_EQ(ReadBytes(Path("linked.ini")), ReadBytes(Path("out.ini")));
  struct stat st {};
  ASSERT_EQ(::lstat(Path("linked.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // Nothing written beside is left behind.
  std::string listing;
  FILE* ls = popen(("ls -A '" + dir_ + "'").c_str(), "r");
  for (char line[256]; fgets(line, sizeof line, ls);) listing += line;
  pclose(ls);
  EXPECT_EQ(listing, "Support\nlinked.cfg\nlinked.ini\nout.cfg\nout.ini\nvictim\n");
}

TEST_F(SaveTest, AFailedWriteOfEitherFileLeavesTheSettingsUnsaved) {
  LoadDefaults();
  // The text file's name is taken by a folder: the .ini fails, the .cfg is written.
  ::mkdir(Path("a.ini").c_str(), 0755);
  config().state.SettingsSaved = true;
  Save(Path("a.ini"), {"The file " + Path("a.ini") + " could not be written: Is a directory."});
  EXPECT_FALSE(config().state.SettingsSaved);
  EXPECT_TRUE(Exists(Path("a.cfg")));
  // The binary file's name is taken by a folder with something in it: the .ini is written.
  ::mkdir(Path("b.cfg").c_str(), 0755);
  WriteBytes(Path("b.cfg/inside"), "x");
  config().state.SettingsSaved = true;
  Save(Path("b.ini"), {"The file " + Path("b.cfg") + " could not be written: Is a directory."});
  EXPECT_FALSE(config().state.SettingsSaved);
  EXPECT_TRUE(Exists(Path("b.ini")));
  // A folder that does not exist: both fail.
  Save(Path("none/c.ini"), {"The file " + Path("none/c.ini") + " could not be written: No such file or directory.",
                            "The file " + Path("none/c.cfg") + " could not be written: No such file or directory."});
  EXPECT_FALSE(config().state.SettingsSaved);
}

TEST_F(SaveTest, CloseAfterAFailedSaveKeepsTheProgramOpen) {
  LoadDefaults();
  config().state.SettingsSaved = false;
  config().state.CurrentPage = 5;
  ui_->ExpectBox("Save the current settings?", Answer::kYes);
  ui_->ExpectFile(DialogKind::kSave, Path("none/c.ini"));
  ui_->ExpectBox("The file " + Path("none/c.ini") + " could not be written: No such file or directory.");
  ui_->ExpectBox("The file " + Path("none/c.cfg") + " could not be written: No such file or directory.");
  person::Click(C<forms::CommandButton>("CloseButton"));
  EXPECT_TRUE(config().loaded());
  EXPECT_FALSE(config().state.SettingsSaved);
}

TEST_F(SaveTest, AValueTheParserWouldRefuseIsNamedAndNothingIsWritten) {
  openDefaults(config());
  C<forms::TextBox>("sysNameText").SetText("Lab\tone");
  Summarise();
  Save(Path("out.ini"), {"The value of System Name cannot be written to a configuration file: it holds a tab "
                         "or a line break."});
  EXPECT_FALSE(Exists(Path("out.ini")));
  EXPECT_FALSE(Exists(Path("out.cfg")));
  EXPECT_FALSE(config().state.SettingsSaved);
}

TEST_F(SaveTest, CancelWritesNothingAndLeavesSavedAsItWas) {
  LoadDefaults();
  config().state.SettingsSaved = false;
  Save("");
  EXPECT_EQ(config().state.SaveDialogError, forms::kCancelErrorNumber);
  EXPECT_FALSE(config().state.SettingsSaved);
}

// The .cfg bytes with this save's own name (the same length as the reference's) put back.
std::string WithName(std::string cfg, const std::string& own, const std::string& reference) {
  for (size_t at = cfg.find(own); at != std::string::npos; at = cfg.find(own, at + 1))
    cfg.replace(at, own.size(), reference);
  return cfg;
}

// Every save writes the same records for the same pages, whatever ran in between: a second save,
// or what a transmission leaves in the records (the device manager's marks in the system record,
// the per-card exclusions of a transfer to several cards).
TEST_F(SaveTest, SavesOfTheSamePagesDifferOnlyInTheNameInTheHeader) {
  WriteBytes(Path("site.ini"), kSite);
  ui_->ExpectFile(DialogKind::kOpen, Path("site.ini"));
  OpenConfigFile(config());
  ASSERT_EQ(config().state.LoadResult, 1) << ErrorText();
  // A fixed clock, so that only the records can differ.
  C<forms::CheckBox>("setCurDateTime").SetValue(forms::CheckBox::kUnchecked);
  C<forms::TextBox>("FullDate").SetText("02/28/2024");
  C<forms::TextBox>("SysTime").SetText("13:14:15");
  Summarise();
  Save(Path("base.ini"));
  Save(Path("next.ini"));
  SetSystemSettings(config());
  ExcludePerCardNetworkSettings(config().records.NetworkRecord.Enable);
  Save(Path("sent.ini"));
  EXPECT_TRUE(ui_->boxes().empty());
  const std::string base = ReadBytes(Path("base.cfg"));
  ASSERT_GT(base.size(), kCfgHeader);
  for (const char* name : {"next", "sent"}) {
    SCOPED_TRACE(name);
    const std::string cfg = ReadBytes(Path(std::string(name) + ".cfg"));
    EXPECT_NE(cfg, base);  // the header names the file
    EXPECT_EQ(WithName(cfg, std::string(name) + ".cfg", "base.cfg"), base);
    EXPECT_EQ(ReadBytes(Path(std::string(name) + ".ini")), ReadBytes(Path("base.ini")));
  }
  // The records the last .cfg was written from: every field of the pages, the administrator's too.
  const Configuration stored = StoredConfiguration();
  EXPECT_EQ(stored.administrator.Enable, "XXXXXXXXXXXXE");
  EXPECT_EQ(stored.administrator.Date, "02/28/2024");
  EXPECT_EQ(stored.administrator.Time, "13:14:15");
  EXPECT_EQ(stored.administrator.AutoLogout, 6);
  EXPECT_EQ(stored.administrator.Authentication, 1);
  EXPECT_EQ(stored.administrator.FtpRemoteUserName, "loader");
  EXPECT_EQ(stored.administrator.Filename, Text("Filename"));
  EXPECT_EQ(stored.network.SystemIP, "10.20.30.40");
}

// A threshold with leading zeros is saved as its number and comes back as it.
TEST_F(SaveTest, ThresholdWithLeadingZerosIsSavedAsItsNumber) {
  LoadDefaults();
  C<forms::ComboBox>("Probe1HiTmpVal").SetText("000000050");
  C<forms::ComboBox>("Probe2LoHumVal").SetText("025");
  Summarise();
  Save(Path("zeros.ini"));
  EXPECT_TRUE(ui_->boxes().empty()) << ui_->boxes().front().text;
  EXPECT_TRUE(config().state.SettingsSaved);
  EXPECT_TRUE(Exists(Path("zeros.cfg")));
  const std::string ini = ReadBytes(Path("zeros.ini"));
  EXPECT_NE(ini.find("Probe1HighTempThreshold=50\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Probe2LowHumidityThreshold=25\r\n"), std::string::npos) << ini;
  ui_->ExpectFile(DialogKind::kOpen, Path("zeros.ini"));
  OpenConfigFile(config());
  ASSERT_EQ(config().state.LoadResult, 1) << ErrorText();
  EXPECT_EQ(C<forms::ComboBox>("Probe1HiTmpVal").text(), "50");
  EXPECT_EQ(C<forms::ComboBox>("Probe2LoHumVal").text(), "25");
}

// Back from the custom network page, answered "Yes": only a save that wrote both files moves on.
TEST_F(SaveTest, BackAfterYesMovesOnOnlyWhenBothFilesWereWritten) {
  LoadDefaults();
  C<forms::OptionButton>("UserType", 1).SetValue(true);
  struct Case {
    const char* what;
    std::string file;
    const char* address;
    std::vector<std::string> boxes;
    int page_after;
  };
  const Case cases[] = {
      {"cancelled", "", "10.0.0.1", {}, 3},
      {"a .cfg name", Path("site.cfg"), "10.0.0.1",
       {"The name " + Path("site.cfg") + " is the name of a binary configuration file. Please save under a name "
        "ending in .ini; the binary file is written beside it."}, 3},
      {"a value the parser refuses", Path("a.ini"), "10.0.0.1000",
       {"The value of System IP Address cannot be written to a configuration file: use four numbers from 0 to 255 "
        "joined by dots, such as 192.168.0.10."}, 3},
      {"no file written", Path("none/c.ini"), "10.0.0.1",
       {"The file " + Path("none/c.ini") + " could not be written: No such file or directory.",
        "The file " + Path("none/c.cfg") + " could not be written: No such file or directory."}, 3},
      {"both files written", Path("good.ini"), "10.0.0.1", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    config().state.CurrentPage = 3;
    C<forms::TextBox>("IPText").SetText(c.address);
    config().state.SettingsSaved = false;
    ui_->ExpectBox("Save the current settings?", Answer::kYes);
    ui_->ExpectFile(DialogKind::kSave, c.file);
    for (const std::string& box : c.boxes) ui_->ExpectBox(box);
    BackButton_Click(config());
    EXPECT_EQ(ui_->PendingAnswers(), 0u);
    EXPECT_EQ(config().state.CurrentPage, c.page_after);
    EXPECT_EQ(config().state.SettingsSaved, c.page_after == 1);
    EXPECT_EQ(config().state.SaveDialogError, 0);
  }
  EXPECT_FALSE(Exists(Path("a.ini")));
  EXPECT_TRUE(Exists(Path("good.cfg")));
}

// A "Save As..." cancelled on the summary page does not make a later offer behave as cancelled.
TEST_F(SaveTest, ACancelledSaveAsLeavesLaterOffersToTheirOwnSave) {
  LoadDefaults();
  C<forms::OptionButton>("UserType", 1).SetValue(true);
  config().state.SettingsSaved = false;
  Save("");
  ASSERT_EQ(config().state.SaveDialogError, forms::kCancelErrorNumber);
  config().state.CurrentPage = 3;
  ui_->ExpectBox("Save the current settings?", Answer::kYes);
  ui_->ExpectFile(DialogKind::kSave, Path("back.ini"));
  BackButton_Click(config());
  EXPECT_EQ(config().state.CurrentPage, 1);
  EXPECT_TRUE(config().state.SettingsSaved);

  config().state.CurrentPage = 5;
  Save("");
  config().state.SettingsSaved = false;
  ui_->ExpectBox("Save the current settings?", Answer::kYes);
  ui_->ExpectFile(DialogKind::kSave, Path("close.ini"));
  person::Click(C<forms::CommandButton>("CloseButton"));
  EXPECT_EQ(ui_->PendingAnswers(), 0u);
  EXPECT_TRUE(Exists(Path("close.cfg")));
  EXPECT_FALSE(config().loaded());
}

TEST(ConfigPaths, NamesAndExtensions) {
  EXPECT_EQ(BinaryNameFor("site.ini"), "site.cfg");
  EXPECT_EQ(BinaryNameFor("site.v2.ini"), "site.v2.cfg");
  EXPECT_EQ(BinaryNameFor("site"), "site.cfg");
  EXPECT_EQ(BinaryNameFor("site."), "site.cfg");
  EXPECT_EQ(BinaryNameFor(".ini"), ".ini.cfg");
  EXPECT_EQ(BinaryNameFor("qeltemp.cfg"), "qeltemp.cfg");
  EXPECT_EQ(SplitAtLastSlash("/a.b/c/site.ini").folder, "/a.b/c/");
  EXPECT_EQ(SplitAtLastSlash("/a.b/c/site.ini").name, "site.ini");
  EXPECT_EQ(SplitAtLastSlash("site").folder, "");
  for (const char* binary : {"x.cfg", "x.CFG", "/d/x.Cfg", "a.ini.cfg"}) EXPECT_TRUE(IsBinaryConfigName(binary)) << binary;
  for (const char* text : {"x.ini", "/old.cfg/a.ini", "x.cfgx", "x_cfg", "cfg", "/d/.cfg", "x.cfg.ini"})
    EXPECT_FALSE(IsBinaryConfigName(text)) << text;
}

}  // namespace
}  // namespace tessary::wizard::testing
