// Opening configurations through the real Quillet and Merrion: the defaults file, a chosen file
// over it, broken files on the error page with the parser's log, binary files and the failures of
// the defaults file and the log.
#include <unistd.h>

#include "files/files_fixture.h"
#include "forms/procedures.h"

namespace tessary::wizard::testing {
namespace {

using forms::DialogKind;
namespace person = forms::person;

// Queues the path as the answer of the next open dialog and runs OpenConfigFile, which loads the
// defaults before reading the chosen file; an empty path makes the dialog end as cancelled, as the
// cancel test relies on.
class OpenTest : public FilesTest {
 protected:
  void Open(const std::string& path) {
    ui_->ExpectFile(DialogKind::kOpen, path);
    OpenConfigFile(config());
  }
  // The values the shipped defaults put on the pages; the calls with an index read one member of a
  // control array.
  void ExpectDefaultsOnPages() {
    EXPECT_EQ(Text("IPText"), "0.0.0.0");
    EXPECT_EQ(Text("HttpPort"), "80");
    EXPECT_EQ(Text("TelnetPortText"), "23");
    EXPECT_EQ(Text("sysNameText"), "Unknown");
    EXPECT_EQ(Text("sysConText"), "Unknown");
    EXPECT_EQ(Text("accnText", 2), "lantern");
    EXPECT_EQ(Text("ContactName", 4), "Device 4");
    EXPECT_EQ(Text("UserUsername"), "device");
    EXPECT_EQ(Text("txtMD5Auth", 0), "ochre gate signal");
  }
  using WizardTest::Open;
};

// IPText is changed first so the check shows openDefaults overwrote it; a clean parse leaves the
// error page empty, shows no message box and deletes the log.
TEST_F(OpenTest, DefaultsFillEveryPage) {
  C<forms::TextBox>("IPText").SetText("10.9.9.9");
  openDefaults(config());
  EXPECT_EQ(config().state.LoadResult, 1);
  EXPECT_EQ(ErrorText(), "");
  ExpectDefaultsOnPages();
  EXPECT_TRUE(ui_->boxes().empty());
  EXPECT_FALSE(Exists(Path("qeltmperr.txt")));
}

// The file holds no key for sysConText, so the value from the defaults read just before it stays;
// the ';' comment line and the lower-case section name do not stop a clean parse (LoadResult 1).
TEST_F(OpenTest, ChosenFileOverridesTheDefaultsFieldByField) {
  WriteBytes(Path("site.ini"), "; site\n[NetworkTCP/IP]\nSystemIP=10.20.30.40\n\n[systemid]\nname=Lab\n");
  Open(Path("site.ini"));
  EXPECT_EQ(config().state.LoadResult, 1);
  EXPECT_EQ(Text("IPText"), "10.20.30.40");
  EXPECT_EQ(Text("sysNameText"), "Lab");
  EXPECT_EQ(Text("sysConText"), "Unknown");  // not in the file: the defaults file's value
  EXPECT_EQ(Text("HttpPort"), "80");
}

struct BrokenFile {
  const char* name;
  const char* text;
  const char* log;  // the error page's text
};

// Each log is the parser's text with every line ended by CR LF, as ReadLog rewrites it; the last
// file fails only for want of a final line feed.
const BrokenFile kBrokenFiles[] = {
    {"bad value", "[NetworkTCP/IP]\nSystemIP=10.0.0.7\n\n[NetworkWeb]\nAccess=maybe\n",
     "Harrowby: Line 5, Access = maybe\r\nHarrowby: Line 5, invalid value, use enable/disable\r\n"
     "Quillet: 1 errors\r\n"},
    {"value of the wrong shape", "[NetworkTCP/IP]\nSystemIP=abc\n",
     "Harrowby: Line 2, parse error\r\nHarrowby: Line 2, SystemIP\r\n"
     "Harrowby: Line 2, invalid IP address, use ddd.ddd.ddd.ddd format\r\nQuillet: 1 errors\r\n"},
    {"unknown section", "[Foo]\nBar=1\n",
     "Harrowby: Line 1, parse error\r\nHarrowby: Line 1, invalid section, use only valid section names\r\n"
     "Harrowby: Line 2, Bar\r\nHarrowby: Line 2, unknown key, may be under wrong section\r\nQuillet: 2 errors\r\n"},
    {"port clash", "[NetworkTelnet]\nPort=5000\n[NetworkWeb]\nPort=5000\n",
     "Harrowby: Line 4, Port = 5000\r\n"
     "Harrowby: Line 4, invalid port, use well known port or int between 5000 & 65535\r\n"
     "                 or use unique ports for telnet, ftp and web\r\nQuillet: 1 errors\r\n"},
    {"no final line feed", "[NetworkTelnet]\nAccess=enable", "Harrowby: Line 2, parse error\r\nQuillet: parse error\r\n"},
};

// The same bad.ini is rewritten for each case, and IPText keeps the defaults' value because the
// defaults load first and a failed parse puts nothing on the pages.
TEST_F(OpenTest, BrokenFilesReachTheErrorPageWithTheParsersLog) {
  for (const BrokenFile& broken : kBrokenFiles) {
    SCOPED_TRACE(broken.name);
    WriteBytes(Path("bad.ini"), broken.text);
    Open(Path("bad.ini"));
    EXPECT_EQ(config().state.LoadResult, 0);
    EXPECT_EQ(ErrorText(), broken.log);
    // Nothing of the file reaches the pages, and the log is gone.
    EXPECT_EQ(Text("IPText"), "0.0.0.0");
    EXPECT_FALSE(Exists(Path("qeltmperr.txt")));
  }
}

// A chosen file that does not exist reaches the parser, whose log names it on the error page.
TEST_F(OpenTest, AMissingChosenFileIsNamedOnTheErrorPage) {
  Open(Path("gone.ini"));
  EXPECT_EQ(config().state.LoadResult, 0);
  EXPECT_EQ(ErrorText(), "Quillet: Cannot open file: " + Path("gone.ini") + "\r\n");
}

// Page 19's tag is cleared before each case so a stale path cannot pass; a .cfg extension in
// either case gives LoadResult 2 with the path as the tag, while a folder named .cfg or ".cfg"
// before ".ini" is still read as an ini file.
TEST_F(OpenTest, BinaryFilesAreKnownByTheirExtensionInAnyCase) {
  ::mkdir(Path("old.cfg").c_str(), 0755);
  const std::string good = "[NetworkTCP/IP]\nSystemIP=10.1.1.1\n";
  WriteBytes(Path("old.cfg/a.ini"), good);
  WriteBytes(Path("a.cfg.ini"), good);
  struct Case {
    std::string path;
    int load_result;
  };
  for (const Case& c : {Case{Path("Site.CFG"), 2}, Case{Path("site.cfg"), 2}, Case{Path("old.cfg/a.ini"), 1},
                        Case{Path("a.cfg.ini"), 1}}) {
    SCOPED_TRACE(c.path);
    config().PageFrame(19).SetTag("");
    Open(c.path);
    EXPECT_EQ(config().state.LoadResult, c.load_result);
    EXPECT_EQ(config().PageFrame(19).tag(), c.load_result == 2 ? c.path : "");
  }
}

TEST_F(OpenTest, CancellingTheDialogKeepsTheDefaults) {
  C<forms::TextBox>("IPText").SetText("10.9.9.9");
  Open("");
  EXPECT_EQ(config().state.LoadResult, 3);
  ExpectDefaultsOnPages();
}

// The earlier report on the error page is replaced, and LoadResult ends at 0 although openDefaults
// sets it to 1 first.
TEST_F(OpenTest, AMissingDefaultsFileIsNamedAndNothingPassesForLoaded) {
  ::unlink(Path("Support/defaults.ini").c_str());
  C<forms::TextBox>("txtError").SetText("an earlier report");
  openDefaults(config());
  EXPECT_EQ(config().state.LoadResult, 0);
  EXPECT_EQ(ErrorText(), "The defaults file " + Path("Support/defaults.ini") +
                             " cannot be read: No such file or directory.\r\n"
                             "Start the wizard from the folder that holds Support/defaults.ini.\r\n");
}

// StartDirectory names a folder that does not exist, so the log cannot be written; no defaults
// were loaded in this test, so IPText stays empty.
TEST_F(OpenTest, ALogThatCannotBeWrittenFailsTheLoadAndNamesTheLog) {
  WriteBytes(Path("site.ini"), "[NetworkTCP/IP]\nSystemIP=10.20.30.40\n");
  C<forms::TextBox>("txtError").SetText("an earlier report");
  config().state.StartDirectory = Path("missing");
  readIniFile(config(), Path("site.ini"));
  EXPECT_EQ(config().state.LoadResult, 0);
  EXPECT_EQ(ErrorText(), "The parser's log " + Path("missing/qeltmperr.txt") + " could not be written, so " +
                             Path("site.ini") + " was not read.\r\n");
  EXPECT_EQ(Text("IPText"), "");
}

// A person's walk: welcome, Custom, then the new-file choice or a chosen file.
class OpenWalkTest : public OpenTest {
 protected:
  // Clicks Next on the welcome page, chooses UserType option 1 and clicks Next again, which must
  // land on page 1.
  void ToSelectConfiguration() {
    ASSERT_TRUE(person::Click(C<forms::CommandButton>("NextButton")));
    C<forms::OptionButton>("UserType", 1).SetValue(true);
    ASSERT_TRUE(person::Click(C<forms::CommandButton>("NextButton")));
    ASSERT_EQ(config().state.CurrentPage, 1);
  }
};

// The new-file choice goes on to page 3 with page 22 still hidden and the defaults on the pages.
TEST_F(OpenWalkTest, ANewConfigurationNeverLandsOnTheErrorPage) {
  ToSelectConfiguration();
  C<forms::OptionButton>("NewFileCheck").SetValue(true);
  ASSERT_TRUE(person::Click(C<forms::CommandButton>("NextButton")));
  EXPECT_EQ(config().state.LoadResult, 1);
  EXPECT_EQ(config().state.CurrentPage, 3);
  EXPECT_FALSE(config().PageFrame(22).visible());
  ExpectDefaultsOnPages();
  EXPECT_TRUE(ui_->boxes().empty());
}

// A broken chosen file moves the walk to page 22, shown with the first broken file's log.
TEST_F(OpenWalkTest, ABrokenFileShowsTheErrorPage) {
  ToSelectConfiguration();
  C<forms::OptionButton>("FileOption").SetValue(true);
  WriteBytes(Path("bad.ini"), kBrokenFiles[0].text);
  ui_->ExpectFile(DialogKind::kOpen, Path("bad.ini"));
  ASSERT_TRUE(person::Click(C<forms::CommandButton>("NextButton")));
  EXPECT_EQ(config().state.CurrentPage, 22);
  EXPECT_TRUE(config().PageFrame(22).visible());
  EXPECT_EQ(ErrorText(), kBrokenFiles[0].log);
}

}  // namespace
}  // namespace tessary::wizard::testing
