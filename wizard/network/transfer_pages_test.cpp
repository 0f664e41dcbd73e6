// The pages around the remote transfer, headless: the Attention window that names the network
// settings about to be left out, the log buttons of pages 18, 22 and 23, and the FTP error text as
// a log line shows it.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "forms/attention_form.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "network/address_list_file.h"
#include "network/transfer_ftp.h"
#include "pages/pages.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::CommandButton;
using forms::DialogKind;
using forms::ListBox;
using forms::TextBox;
namespace person = forms::person;

constexpr int kNetworkItems = 14;

class TransferPagesTest : public WizardTest {
 protected:
  // The real Merrion and Quillet; no test idles long enough for the BOOTP start-up report.
  void SetUp() override {
    Open();
    ASSERT_TRUE(gorlan_->Start());
    person::Click(gorlan_->login().Get<CommandButton>("cmdCancel"));
  }
  void Jump(int page) {
    config().state.CurrentPage = page;
    config().ShowPage(page);
  }
  // Next on page 16 with the network choice and exactly `items` of the network list selected.
  void SendOverNetworkWith(const std::vector<int>& items) {
    Jump(16);
    C<forms::OptionButton>("sendNetwork").SetValue(true);
    auto& network = C<ListBox>("lstNetwork");
    for (int i = 0; i < kNetworkItems; ++i) network.SetSelected(i, false);
    for (int i : items) network.SetSelected(i, true);
    C<CommandButton>("NextButton").SetEnabled(true);
    ASSERT_TRUE(person::Click(C<CommandButton>("NextButton")));
  }
  Attention& attention() { return gorlan_->attention(); }
  int HelpContext() { return C<forms::CommonDialog>("OpenConfig").help_context(); }
};

// The window lists exactly the selected per-card settings, in the list's order; other items of the
// network list add nothing; without any of them the window is not shown.
TEST_F(TransferPagesTest, AttentionListsTheSettingsAboutToChange) {
  struct Case {
    std::vector<int> items;
    const char* listed;  // nullptr: no window, page 19 at once
  };
  const Case cases[] = {
      {{0}, "System I.P. \r\n"},
      {{1, 3}, "Subnet Mask BOOTP Enable "},
      {{8}, "FTP Server Access"},
      {{0, 1, 2, 3, 8}, "System I.P. \r\nSubnet Mask Default Gateway BOOTP Enable FTP Server Access"},
      {{2, 4, 5, 6, 7, 9, 10, 11, 12, 13}, "Default Gateway "},
      {{0, 10}, "System I.P. \r\n"},
      {{4, 5, 6, 7, 9, 10, 11, 12, 13}, nullptr},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.items));
    SendOverNetworkWith(c.items);
    if (HasFatalFailure()) return;
    EXPECT_EQ(config().state.CurrentPage, 19);
    if (c.listed == nullptr) {
      EXPECT_FALSE(attention().loaded());
      EXPECT_TRUE(config().PageFrame(19).visible());
      EXPECT_TRUE(config().enabled());
      continue;
    }
    ASSERT_TRUE(attention().loaded());
    EXPECT_TRUE(attention().visible());
    EXPECT_EQ(attention().Get<forms::Label>("NetworkList").caption(), c.listed);
    EXPECT_FALSE(config().enabled()) << "the main window waits for the answer";
    EXPECT_TRUE(config().PageFrame(16).visible());
    attention().Unload();
    config().SetEnabled(true);
  }
}

// Back and the close box return to the selection page with the main window usable again.
TEST_F(TransferPagesTest, AttentionCloseBoxIsBack) {
  for (bool close_box : {false, true}) {
    SCOPED_TRACE(close_box ? "close box" : "Back");
    SendOverNetworkWith({0, 3});
    ASSERT_TRUE(attention().loaded());
    C<forms::PictureBox>("PictureBox").SetVisible(true);
    if (close_box) {
      EXPECT_TRUE(person::CloseWindow(attention()));
    } else {
      EXPECT_TRUE(person::Click(attention().Get<CommandButton>("Back")));
    }
    EXPECT_FALSE(attention().loaded());
    EXPECT_TRUE(config().enabled());
    EXPECT_EQ(config().state.CurrentPage, 15);
    EXPECT_TRUE(config().PageFrame(15).visible());
    EXPECT_FALSE(config().PageFrame(16).visible());
    EXPECT_FALSE(config().PageFrame(19).visible());
    EXPECT_FALSE(C<forms::PictureBox>("PictureBox").visible());
    EXPECT_TRUE(C<CommandButton>("NextButton").enabled());
    EXPECT_FALSE(C<CommandButton>("FinishButton").enabled());
    EXPECT_EQ(HelpContext(), Page(15).help_context);
    // The person can go on at once.
    EXPECT_TRUE(person::Click(C<CommandButton>("NextButton")));
    EXPECT_EQ(config().state.CurrentPage, 5) << "Next on page 15 leads to the summary";
  }
}

// OK goes on to the address list (loaded from the start folder when asked) and keeps page 19.
TEST_F(TransferPagesTest, AttentionOkGoesOnToTheAddressList) {
  std::ofstream(start_directory_ + "/Support/ftpinfo.csv", std::ios::binary)
      << AddressListText({"10.1.0.1", "10.1.0.2"}, "5000", "admin", "pw");
  config().state.AutoLoadIpList = true;
  SendOverNetworkWith({8});
  ASSERT_TRUE(attention().loaded());
  EXPECT_TRUE(person::Click(attention().Get<CommandButton>("Ok")));
  EXPECT_FALSE(attention().loaded());
  EXPECT_TRUE(config().enabled());
  EXPECT_EQ(config().state.CurrentPage, 19);
  EXPECT_TRUE(config().PageFrame(19).visible());
  EXPECT_FALSE(config().PageFrame(16).visible());
  EXPECT_FALSE(config().PageFrame(15).visible());
  EXPECT_TRUE(C<forms::PictureBox>("PictureBox").visible());
  EXPECT_EQ(HelpContext(), Page(19).help_context);
  ASSERT_EQ(C<ListBox>("lstSendFtpIp").ListCount(), 2);
  EXPECT_EQ(C<ListBox>("lstSendFtpIp").List(1), "10.1.0.2");
  EXPECT_EQ(C<TextBox>("sendPort", 1).text(), "5000");
}

// The log buttons: which log each one saves, prints or clears, from the page it is on.
struct LogButton {
  int index;
  int page;
  const char* log;
};
const LogButton kSaves[] = {{0, 18, "txtResponse"}, {3, 22, "txtError"}, {4, 23, "BootpLog"}};
const LogButton kPrints[] = {{1, 18, "txtResponse"}, {5, 23, "BootpLog"}};
const LogButton kClears[] = {{2, 18, "txtResponse"}, {6, 23, "BootpLog"}};

class LogButtonsTest : public TransferPagesTest {
 protected:
  // Fills every log with its own text and shows the button's page.
  void Prepare(const LogButton& b) {
    for (const char* log : {"txtResponse", "txtError", "BootpLog"})
      C<TextBox>(log).SetText(std::string(log) + " line one\r\nline two");
    Jump(b.page);
  }
  bool Click(const LogButton& b) { return person::Click(C<CommandButton>("FtpResponse", b.index)); }
  std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
      while (dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }
};

// Saving replaces the chosen file with the log and a line end, through the one dialog setup.
TEST_F(LogButtonsTest, SaveWritesTheLogOfItsPage) {
  const std::string folder = start_directory_ + "/logs";
  mkdir(folder.c_str(), 0755);
  for (const LogButton& b : kSaves) {
    SCOPED_TRACE(b.index);
    Prepare(b);
    const std::string path = folder + "/log.txt";
    std::ofstream(path) << "an older and longer file that the save replaces whole";
    ui_->ExpectFile(DialogKind::kSave, path);
    ASSERT_TRUE(Click(b));
    EXPECT_EQ(ReadAll(path), C<TextBox>(b.log).text() + "\r\n");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"log.txt"}) << "nothing left beside it";
    const forms::Host::FileRequest& dialog = ui_->file_dialogs().back();
    EXPECT_EQ(dialog.title, "Save Response List");
    EXPECT_EQ(dialog.flags, 0x80006u);
    EXPECT_EQ(dialog.file, "");
    ASSERT_EQ(dialog.filters.size(), 1u);
    EXPECT_EQ(dialog.filters[0], (std::pair<std::string, std::string>{"Text Files (*.txt)", "*.txt"}));
  }
  // An empty log is a line end; a cancelled dialog writes nothing.
  C<TextBox>("txtResponse").SetText("");
  Jump(18);
  ui_->ExpectFile(DialogKind::kSave, folder + "/empty.txt");
  Click(kSaves[0]);
  EXPECT_EQ(ReadAll(folder + "/empty.txt"), "\r\n");
  ui_->ExpectFile(DialogKind::kSave, "");
  Click(kSaves[0]);
  EXPECT_EQ(Names(folder).size(), 2u);
}

// A save that fails says why (exclamation) and leaves what was at the target as it was.
TEST_F(LogButtonsTest, FailedSaveIsReported) {
  const std::string folder = start_directory_ + "/logs";
  const std::string taken = folder + "/taken.txt";
  ASSERT_EQ(std::system(("mkdir -p '" + taken + "/inner'").c_str()), 0);
  struct Case {
    std::string path;
    int error;
  };
  const Case cases[] = {{start_directory_ + "/no such folder/log.txt", ENOENT}, {taken, EISDIR}};
  for (const LogButton& b : kSaves) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(b.index) + " " + c.path);
      Prepare(b);
      ui_->ExpectFile(DialogKind::kSave, c.path);
      ui_->ExpectBox(std::strerror(c.error));
      ASSERT_TRUE(Click(b));
      EXPECT_EQ(ui_->boxes().back().icon, forms::Icon::kExclamation);
      struct stat st {};
      EXPECT_EQ(stat(taken.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(Names(folder), std::vector<std::string>{"taken.txt"}) << "no half-written file left";
    }
  }
}

// Printing hands the log to the printer with plain line feeds; a cancel or a failing printer ends
// it without a word and without a document.
TEST_F(LogButtonsTest, PrintSendsTheLogOrNothing) {
  for (const LogButton& b : kPrints) {
    SCOPED_TRACE(b.index);
    Prepare(b);
    const size_t printed = ui_->documents().size();
    ui_->ExpectPrinter(true);
    ASSERT_TRUE(Click(b));
    ASSERT_EQ(ui_->documents().size(), printed + 1);
    EXPECT_EQ(ui_->documents().back(), std::string(b.log) + " line one\nline two\n");

    ui_->ExpectPrinter(false);
    Click(b);
    ui_->FailPrinting(true);
    ui_->ExpectPrinter(true);
    Click(b);
    ui_->FailPrinting(false);
    EXPECT_EQ(ui_->documents().size(), printed + 1);
    // The failed document is gone: the next print holds only its own text.
    C<TextBox>(b.log).SetText("next");
    ui_->ExpectPrinter(true);
    Click(b);
    ASSERT_EQ(ui_->documents().size(), printed + 2);
    EXPECT_EQ(ui_->documents().back(), "next\n");
  }
  EXPECT_TRUE(ui_->boxes().empty());
}

TEST_F(LogButtonsTest, ClearEmptiesOnlyItsLog) {
  for (const LogButton& b : kClears) {
    SCOPED_TRACE(b.index);
    Prepare(b);
    ASSERT_TRUE(Click(b));
    EXPECT_EQ(C<TextBox>(b.log).text(), "");
    for (const char* other : {"txtResponse", "txtError", "BootpLog"}) {
      if (std::strcmp(other, b.log) != 0) {
        EXPECT_NE(C<TextBox>(other).text(), "") << other;
      }
    }
  }
}

// The FTP error text in a log line: the text before the first NUL, without the blanks it was
// aligned with, cut to at most its last 39 (connecting) or 74 characters at a word boundary.
TEST(FtpErrorTail, TakesTheTextBeforeItsFirstNulAndCutsAtAWord) {
  auto buffer = [](const std::string& text) {
    std::string b(80, '\0');
    b.replace(0, std::min<size_t>(text.size(), 80), text.substr(0, 80));
    return b;
  };
  const std::string connect = "Error connecting to 10.79.0.15, port 5021: Connection refused";
  const std::string long_text = "Store failed: 550 " + std::string(50, 'x') + " denied";
  struct Case {
    std::string bytes;
    bool connecting;
    std::string shown;
  };
  const Case cases[] = {
      // Right-aligned by the library, NUL at the end.
      {buffer(std::string(79 - 22, ' ') + "Login failed: 530 no.!"), false, "Login failed: 530 no.!"},
      // NULs before garbage: the garbage never shows.
      {buffer(std::string("   Transfer failed\0junk after the end\0more", 42)), false, "Transfer failed"},
      // The cut would fall inside the address: the kept end starts at the next word.
      {buffer(std::string(18, ' ') + connect), true, "port 5021: Connection refused"},
      {buffer("Error connecting to 192.168.100.200, port 65535: closed by the server"), true,
       "port 65535: closed by the server"},
      {buffer("Error connecting to 10.1.1.1, port 21: Connection refused"), true,
       "10.1.1.1, port 21: Connection refused"},
      // The cut falls just before a word, or on the blank before it: that word is kept whole.
      {buffer(std::string(10, 'a') + " " + std::string(39, 'b')), true, std::string(39, 'b')},
      {buffer(std::string(40, 'a') + " " + std::string(38, 'b')), true, std::string(38, 'b')},
      {buffer(connect), false, connect},
      {buffer(long_text), false, long_text.substr(long_text.find(' ') + 1)},
      // A last word longer than the tail is cut as it stands.
      {buffer("E: " + std::string(76, 'z')), false, std::string(74, 'z')},
      // No NUL in all 80 characters: the text ends with the buffer.
      {std::string(6, ' ') + std::string(74, 'e'), false, std::string(74, 'e')},
      {std::string(5, ' ') + "a " + std::string(73, 'e'), false, std::string(73, 'e')},
      {buffer(""), false, ""},
      {buffer(std::string(79, ' ')), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_EQ(c.bytes.size(), 80u);
    const std::string tail = LastErrorTail(c.bytes.data(), c.bytes.size(), c.connecting);
    EXPECT_EQ(tail, c.shown);
    EXPECT_LE(tail.size(), c.connecting ? 39u : 74u);
    EXPECT_EQ(tail.find('\0'), std::string::npos);
  }
}

}  // namespace
}  // namespace tessary::wizard::testing
