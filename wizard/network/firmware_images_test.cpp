// The firmware page (20): every result of the firmware layer's image check shown with its text,
// each valid image filed in its own box, and Next only when both images have passed.
#include "network/firmware_images.h"

#include <cerrno>
#include <cstring>

#include "forms/login_form.h"
#include "network/firmware_images_writer.h"
#include "tests/wizard_fixture.h"

namespace tessary::wizard::testing {
namespace {

using forms::CommandButton;
using forms::DialogKind;
using forms::Label;
using forms::TextBox;
namespace person = forms::person;

const ImageSpec kPlat{};
const ImageSpec kAppl{.kind = 2, .name = "QelApp", .description = "Application module", .version = "v3.04",
                      .payload = std::string(90000, 'a')};

class FirmwarePageTest : public WizardTest {
 protected:
  void SetUp() override {
    Open(FakeFolder("starting"));
    ASSERT_TRUE(gorlan_->Start());
    person::Click(gorlan_->login().Get<CommandButton>("cmdCancel"));
    config().state.CurrentPage = 20;
    config().ShowPage(20);
    folder_ = start_directory_ + "/images/";
    ASSERT_EQ(std::system(("mkdir -p '" + folder_ + "'").c_str()), 0);
  }

  std::string Put(const std::string& name, const std::string& bytes) {
    WriteBytes(folder_ + name, bytes);
    return folder_ + name;
  }
  // Browse element `index` choosing `path`, answered by the message `box` when one is given.
  void Browse(int index, const std::string& path, const std::string& box = "") {
    ui_->ExpectFile(DialogKind::kOpen, path);
    if (!box.empty()) ui_->ExpectBox(box);
    ASSERT_TRUE(person::Click(C<CommandButton>("Browse", index)));
  }
  std::vector<std::string> Labels(const char* name) {
    std::vector<std::string> captions;
    for (int i = 0; i < 3; ++i) captions.push_back(C<Label>(name, i).caption());
    return captions;
  }
  bool NextEnabled() { return C<CommandButton>("NextButton").enabled(); }

  std::string folder_;
};

// Each refusal of the check: its message (no icon), the box back to the folder pattern, the
// labels emptied, the image not passed, Next off.
TEST_F(FirmwarePageTest, EveryRefusalShowsItsText) {
  struct Case {
    const char* what;
    std::string bytes;
    int result;
    const char* text;
  };
  const Case cases[] = {
      {"magic", FirmwareImage(kPlat, Spoil::kMagic), kFirmwareUnknownHeader, "Unknown Header."},
      {"cookie", FirmwareImage(kPlat, Spoil::kCookie), kFirmwareBadCookie, "Incorrect Cookie."},
      {"module", FirmwareImage(kPlat, Spoil::kModuleType), kFirmwareBadModuleType, "Incorrect Module Type."},
      {"config", ConfigFileLead(), kFirmwareConfigFile, "Can not send a configuration file for a firmware upgrade."},
      {"crc", FirmwareImage(kPlat, Spoil::kCrc), kFirmwareBadCrc, "The CRC16 check failed.  The file may be currupted."},
      {"trailing", FirmwareImage(kPlat, Spoil::kTrailingByte), kFirmwareBadCrc,
       "The CRC16 check failed.  The file may be currupted."},
      {"short", FirmwareImage(kPlat, Spoil::kTruncated), kFirmwareReadFailed, "Error:  Can not read this file."},
  };
  for (int index : {0, 1}) {
    const char* box = index == 0 ? "txtPlatPath" : "txtApplPath";
    const char* labels = index == 0 ? "Platform" : "Application";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " with Browse " + std::to_string(index));
      // A passed image first, so that the refusal visibly takes it back.
      const std::string good = Put("good.bin", FirmwareImage(index == 0 ? kPlat : kAppl));
      Browse(index, good);
      ASSERT_NE(Labels(labels)[0], "Name:");
      const std::string path = Put(std::string(c.what) + ".bin", c.bytes);
      ASSERT_EQ(CheckValidFile(path.c_str(), nullptr, nullptr, nullptr), c.result) << "the writer's file";
      Browse(index, path, c.text);
      EXPECT_EQ(ui_->boxes().back().icon, forms::Icon::kNone);
      EXPECT_EQ(C<TextBox>(box).text(), folder_ + "*.b*");
      EXPECT_EQ(Labels(labels), (std::vector<std::string>{"Name:", "Description:", "Version:"}));
      EXPECT_NE(index == 0 ? config().state.FirmwareFileKind : config().state.FirmwareFileState, 0);
      EXPECT_FALSE(NextEnabled());
    }
  }
}

// The texts of results the page never sees through Browse: a file that cannot be opened (Browse
// reports that itself first) and codes the check does not give.
TEST_F(FirmwarePageTest, UnopenableFileAndUnknownResults) {
  const std::string missing = folder_ + "gone.bin";
  ui_->ExpectBox("This file could no be opened.");
  EXPECT_EQ(CheckFirmwareFile(config(), missing, "plat"), 1);
  EXPECT_EQ(C<TextBox>("txtPlatPath").text(), missing);
  for (int result : {0, 1, 2, 12, -1}) EXPECT_EQ(FirmwareRefusal(result), "Error:  Unknown File.") << result;
  EXPECT_EQ(FirmwareRefusal(kFirmwareOpenFailed), "This file could no be opened.");
  EXPECT_EQ(FirmwareRefusal(kFirmwarePlatform), "");

  // Through Browse the system's own text comes first, with the exclamation icon; nothing changes.
  const std::string before = C<TextBox>("txtApplPath").text();
  Browse(1, missing, std::strerror(ENOENT));
  EXPECT_EQ(ui_->boxes().back().icon, forms::Icon::kExclamation);
  EXPECT_EQ(C<TextBox>("txtApplPath").text(), before);
  EXPECT_EQ(config().state.FirmwareFileState, 1);
}

// Next needs both images; a valid image chosen with the other button goes to its own box.
TEST_F(FirmwarePageTest, BothImagesNeededForNext) {
  const std::string plat = Put("plat.bin", FirmwareImage(kPlat));
  const std::string appl = Put("appl.bin", FirmwareImage(kAppl));
  EXPECT_EQ(config().state.FirmwareFileKind, 1);
  EXPECT_EQ(config().state.FirmwareFileState, 1);

  Browse(0, plat);
  EXPECT_EQ(C<TextBox>("txtPlatPath").text(), plat);
  EXPECT_EQ(Labels("Platform"),
            (std::vector<std::string>{"Name:  QelOS", "Description:  Platform module", "Version:  v2.10"}));
  EXPECT_FALSE(NextEnabled()) << "the application image is still missing";

  // The application image through the platform button: the notice, its own box, and the
  // platform image counts as missing again.
  Browse(0, appl, "Notice:  This is an application binary file.  This file will be placed in the correct text box.");
  EXPECT_EQ(C<TextBox>("txtApplPath").text(), appl);
  EXPECT_EQ(Labels("Application"),
            (std::vector<std::string>{"Name:  QelApp", "Description:  Application module", "Version:  v3.04"}));
  EXPECT_EQ(C<TextBox>("txtPlatPath").text(), folder_ + "*.b*");
  EXPECT_EQ(config().state.FirmwareFileState, 0);
  EXPECT_NE(config().state.FirmwareFileKind, 0);
  EXPECT_FALSE(NextEnabled());
  Browse(0, plat);
  EXPECT_EQ(C<TextBox>("txtApplPath").text(), appl);
  EXPECT_TRUE(NextEnabled()) << "both images passed";

  // The mirror case: the platform image through the application button.
  Browse(1, plat, "Notice:  This is a platform binary file.  This file will be placed in the correct text box.");
  EXPECT_EQ(C<TextBox>("txtPlatPath").text(), plat);
  EXPECT_EQ(C<TextBox>("txtApplPath").text(), folder_ + "*.b*");
  EXPECT_FALSE(NextEnabled());
  Browse(1, appl);
  EXPECT_TRUE(NextEnabled());

  // A refusal takes Next away again; a cancelled dialog changes nothing.
  Browse(1, Put("bad.bin", FirmwareImage(kAppl, Spoil::kCrc)), "The CRC16 check failed.  The file may be currupted.");
  EXPECT_FALSE(NextEnabled());
  Browse(1, appl);
  EXPECT_TRUE(NextEnabled());
  ui_->ExpectFile(DialogKind::kOpen, "");
  person::Click(C<CommandButton>("Browse", 0));
  EXPECT_TRUE(NextEnabled());
  EXPECT_EQ(C<TextBox>("txtPlatPath").text(), plat);
  // The dialog of the last browse started at the platform box's path.
  EXPECT_EQ(ui_->file_dialogs().back().file, plat);
  EXPECT_EQ(ui_->file_dialogs().back().title, "Open Firmware Binary Files");
}

}  // namespace
}  // namespace tessary::wizard::testing
