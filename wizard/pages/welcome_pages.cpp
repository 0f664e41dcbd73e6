// Pages of the start of the wizard: welcome, path choices, reading a card, search.
#include "pages.h"

namespace tessary::wizard {

using forms::Kind;

namespace {
// Welcome page: the search for unconfigured cards (status line, animation and hint inside Frame1,
// the "Found" button that appears beside the status line) and the version lines of the wizard and
// its three libraries, which start-up fills in.
const ControlSpec kControls00[] = {
    {.kind = Kind::kLabel, .name = "lblP00Title", .rect = {16, 32, 432, 20},
     .caption = "Welcome to the Tessary Wizard", .flags = kBold},
    {.kind = Kind::kLabel, .name = "lblP00Intro", .rect = {16, 56, 432, 48},
     .caption = "The purpose of the Wizard is to allow basic TCP/IP configuration of your Management Cards "
                "either locally, via the serial port of your PC, or remotely, over your TCP/IP network."},
    {.kind = Kind::kLabel, .name = "Label", .index = 83, .rect = {16, 112, 328, 32},
     .caption = "Searching for Management Cards that have unconfigured network settings..."},
    {.kind = Kind::kCommandButton, .name = "cmdBootpConfig", .rect = {360, 112, 88, 28}, .caption = "Found",
     .flags = kHidden},
    {.kind = Kind::kFrame, .name = "Frame1", .rect = {16, 152, 432, 132}},
    {.kind = Kind::kAnimation, .name = "Animation3", .container = "Frame1", .rect = {16, 24, 400, 56}},
    {.kind = Kind::kLabel, .name = "Label", .index = 86, .container = "Frame1", .rect = {16, 88, 400, 32},
     .caption = "Click Next > if you have already assigned network settings to the Network Management Card "
                "installed or embedded in your device."},
    {.kind = Kind::kLabel, .name = "lblDllVer", .index = 0, .rect = {16, 296, 208, 20}},
    {.kind = Kind::kLabel, .name = "lblIniDllVer", .index = 1, .rect = {232, 296, 216, 20}},
    {.kind = Kind::kLabel, .name = "lblBootpDllVer", .rect = {16, 320, 208, 20}},
    {.kind = Kind::kLabel, .name = "lblP00GuiVersion", .rect = {232, 320, 104, 20}, .caption = "Wizard Version:"},
    {.kind = Kind::kLabel, .name = "GuiVersion", .rect = {336, 320, 112, 20}},
    {.kind = Kind::kLabel, .name = "AboutLink", .rect = {400, 352, 48, 20}, .caption = "About"},
};
}  // namespace

// The leading 0 matches the number in kPage00 and kControls00, and each page constant in this file
// repeats its own number in the same way. The third value is empty here, as on pages 01 and 04,
// while 02, 21, 24 and 25 carry text. Controls line up in one column from x 16 to 448. The status
// label ends at x 344, which leaves room for the hidden Found button at 360. The indexed name
// Label appears twice, with indices 83 and 86, and lblDllVer and lblIniDllVer carry indices 0 and
// 1 under separate names.
const PageSpec kPage00 = {0, "fraWelcome", "", 1, false, std::span(kControls00)};

namespace {
// Select Configuration: one group of four path options; the firmware version applies to a new
// configuration only. OpenConfig is the main form's file dialog and has no place on screen.
const ControlSpec kControls01[] = {
    {.kind = Kind::kLabel, .name = "lblP01Title", .rect = {16, 32, 592, 20}, .caption = "Select Configuration",
     .flags = kBold},
    {.kind = Kind::kLabel, .name = "lblP01Intro", .rect = {16, 56, 592, 20},
     .caption = "Choose how to begin the configuration, then click Next >."},
    {.kind = Kind::kOptionButton, .name = "NewFileCheck", .rect = {16, 88, 592, 22},
     .caption = "Define a New Configuration File (Typical)", .flags = kChecked},
    {.kind = Kind::kLabel, .name = "lblP01NewFile", .rect = {40, 112, 568, 20},
     .caption = "Start from the default settings and enter the configuration page by page."},
    {.kind = Kind::kLabel, .name = "lblP01Version", .rect = {40, 142, 160, 20}, .caption = "Firmware &version:"},
    {.kind = Kind::kComboBox, .name = "Version", .rect = {208, 140, 240, 24},
     .caption = "Auto Detect Firmware Version", .flags = kDropList,
     .items = "Auto Detect Firmware Version\nRavelin v1.0.0.a"},
    {.kind = Kind::kOptionButton, .name = "FileOption", .rect = {16, 176, 592, 22},
     .caption = "Load a Configuration File"},
    {.kind = Kind::kLabel, .name = "lblP01File", .rect = {40, 200, 568, 20},
     .caption = "Open a configuration file (.ini) to edit, or a binary file (.cfg) to send unchanged."},
    {.kind = Kind::kOptionButton, .name = "AdapterOption", .rect = {16, 232, 592, 22},
     .caption = "Load the Local Management Card Configuration"},
    {.kind = Kind::kLabel, .name = "lblP01Adapter", .rect = {40, 256, 568, 20},
     .caption = "Read the configuration of a Management Card through a serial port of this computer."},
    {.kind = Kind::kOptionButton, .name = "optFirmwareUpgrade", .rect = {16, 288, 592, 22},
     .caption = "Upgrade Firmware"},
    {.kind = Kind::kLabel, .name = "Label", .index = 77, .rect = {40, 312, 568, 20},
     .caption = "Send new firmware images to Management Cards over the network."},
    {.kind = Kind::kCommonDialog, .name = "OpenConfig"},
};
}  // namespace

// Only this page in the file sets the fifth value to true. Its controls span 592 units, from x 16
// to 608, against 432 on the other pages. The four option buttons sit at y 88, 176, 232 and 288,
// and each is followed by a label indented to x 40. Only NewFileCheck carries kChecked, so a new
// file is the starting choice. Version is a drop list whose items string holds two entries split
// by a newline, and its caption equals the first entry. OpenConfig has no rect. Label index 77
// joins the Label elements of page 00.
const PageSpec kPage01 = {1, "fraSelectConfig", "", 4, true, std::span(kControls01)};

namespace {
// Before a card is read through the serial port.
const ControlSpec kControls02[] = {
    {.kind = Kind::kLabel, .name = "lblP02Intro", .rect = {16, 32, 432, 20},
     .caption = "Before the wizard reads the configuration of the Management Card:"},
    {.kind = Kind::kLabel, .name = "lblP02Cable", .rect = {40, 64, 408, 32},
     .caption = "1. Connect the serial configuration cable to the serial port of the Management Card and to "
                "a free serial port of this computer."},
    {.kind = Kind::kLabel, .name = "lblP02Power", .rect = {40, 104, 408, 32},
     .caption = "2. Make sure that the device that holds the Management Card is switched on."},
    {.kind = Kind::kLabel, .name = "lblP02Port", .rect = {40, 144, 408, 20},
     .caption = "3. Close any other program that uses the serial port."},
    {.kind = Kind::kLabel, .name = "lblP02Next", .rect = {16, 184, 432, 32},
     .caption = "Click Next > to read the configuration. If the card refuses the login, you are asked for "
                "its administrator user name and password."},
};
}  // namespace

// The third value equals the AdapterOption caption on page 01. The page holds only labels. The
// introduction and the closing line start at x 16 and are 432 wide. The three numbered steps are
// indented to x 40 and narrowed to 408, so every line ends at 448. Heights are 32 for the longer
// captions and 20 for the short ones, and the rows run from y 32 down to 216. Nothing here takes
// input, so the page only gives instructions before the read.
const PageSpec kPage02 = {2, "fraSelectPort", "Load the Local Management Card Configuration", 11, false, std::span(kControls02)};

namespace {
// Reading a card: one row per step (its label, then "OK" and the failure word in two columns),
// then the closing texts. Only element 0 shows before a read; the read shows the rest one by one.
const ControlSpec kControls04[] = {
    {.kind = Kind::kLabel, .name = "lblP04Title", .rect = {16, 32, 432, 20},
     .caption = "Reading the configuration of the Management Card", .flags = kBold},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 0, .rect = {16, 64, 356, 20},
     .caption = "Establishing communication................................................"},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 7, .rect = {376, 64, 28, 20}, .caption = "OK",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 13, .rect = {408, 64, 48, 20}, .caption = "FAILED",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 1, .rect = {16, 88, 356, 20},
     .caption = "Logging into Management Card..........................................", .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 8, .rect = {376, 88, 28, 20}, .caption = "OK",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 14, .rect = {408, 88, 48, 20}, .caption = "FAILED",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 6, .rect = {16, 112, 356, 20},
     .caption = "Getting Factory Information.................................................", .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 21, .rect = {376, 112, 28, 20}, .caption = "OK",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 22, .rect = {408, 112, 48, 20}, .caption = "FAILED",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 2, .rect = {16, 136, 356, 20},
     .caption = "Getting Network configuration............................................", .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 9, .rect = {376, 136, 28, 20}, .caption = "OK",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 15, .rect = {408, 136, 48, 20}, .caption = "ERROR",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 3, .rect = {16, 160, 356, 20},
     .caption = "Getting System configuration..............................................", .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 10, .rect = {376, 160, 28, 20}, .caption = "OK",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 16, .rect = {408, 160, 48, 20}, .caption = "FAILED",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 4, .rect = {16, 184, 356, 20},
     .caption = "Getting SNMP configuration...............................................", .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 11, .rect = {376, 184, 28, 20}, .caption = "OK",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 17, .rect = {408, 184, 48, 20}, .caption = "FAILED",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 5, .rect = {16, 208, 356, 20},
     .caption = "Getting Environment configuration.....................................", .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 12, .rect = {376, 208, 28, 20}, .caption = "OK",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 18, .rect = {408, 208, 48, 20}, .caption = "FAILED",
     .flags = kHidden},
    // Shown instead of "OK" when the card has no environment settings to read.
    {.kind = Kind::kLabel, .name = "F4Label", .index = 25, .rect = {376, 208, 28, 20}, .caption = "NA",
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 23, .rect = {16, 232, 356, 20},
     .caption = "Version v1.0.0 detected.....................................................", .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 19, .rect = {16, 272, 432, 20},
     .caption = "Click Next > to continue.", .flags = kHidden},
    {.kind = Kind::kLabel, .name = "F4Label", .index = 20, .rect = {16, 296, 432, 20},
     .caption = "Click < Back to try again.", .flags = kHidden},
};
}  // namespace

// Each row sits 24 units below the last, from y 64 to 232. A row's label spans x 16 to 372, its OK
// cell starts at 376 and its failure cell at 408. Indices do not follow the rows: the factory
// information row uses 6, 21 and 22 yet sits third, between rows 1 and 2, so indices must be
// paired by row rather than by count. The network row's failure word is ERROR, not FAILED. NA,
// index 25, has exactly the rect of OK index 12, making the two alternatives for one cell. The
// version line, index 23, has no status cells.
const PageSpec kPage04 = {4, "fraComStatus", "", 12, false, std::span(kControls04)};

namespace {
// Express or custom installation: one option group.
const ControlSpec kControls21[] = {
    {.kind = Kind::kLabel, .name = "lblP21Intro", .rect = {16, 32, 432, 32},
     .caption = "Choose how much of the Management Card configuration to set up."},
    {.kind = Kind::kOptionButton, .name = "UserType", .index = 0, .rect = {16, 72, 432, 22},
     .caption = "Express (Recommended)", .flags = kChecked},
    {.kind = Kind::kLabel, .name = "lblP21Express", .rect = {40, 96, 408, 32},
     .caption = "Set only the TCP/IP settings of the Management Card: its IP address, subnet mask and "
                "default gateway."},
    {.kind = Kind::kOptionButton, .name = "UserType", .index = 1, .rect = {16, 144, 432, 22},
     .caption = "Custom (Advanced)"},
    {.kind = Kind::kLabel, .name = "lblP21Custom", .rect = {40, 168, 408, 32},
     .caption = "Set every setting of the Management Card: network, system, SNMP and environment settings, "
                "and choose which of them to transmit."},
};
}  // namespace

// UserType indices 0 and 1 here share their name with the page 24 options, which use indices 3 and
// 4, so the index tells the choices apart. Express starts checked. The options sit at y 72 and
// 144, 72 apart, which leaves room below each for a 32-high label. Those labels are indented to x
// 40 and are 408 wide, so they end at 448 like the options.
const PageSpec kPage21 = {21, "fraUserType", "Installation Options", 15, false, std::span(kControls21)};

namespace {
// Local (serial) or remote (network) express configuration: one option group.
const ControlSpec kControls24[] = {
    {.kind = Kind::kLabel, .name = "lblP24Intro", .rect = {16, 32, 432, 20},
     .caption = "How do you want to configure the Management Card?"},
    {.kind = Kind::kOptionButton, .name = "UserType", .index = 3, .rect = {16, 64, 432, 22},
     .caption = "Locally (through the serial port)"},
    {.kind = Kind::kLabel, .name = "lblP24Local", .rect = {40, 88, 408, 32},
     .caption = "Configure a Management Card connected to a serial port of this computer through the serial "
                "configuration cable."},
    {.kind = Kind::kOptionButton, .name = "UserType", .index = 4, .rect = {16, 136, 432, 22},
     .caption = "Remotely (over the network)", .flags = kChecked},
    {.kind = Kind::kLabel, .name = "Label1", .index = 3, .rect = {40, 160, 408, 48},
     .caption = "Find Management Cards on your network whose network settings are not configured yet and "
                "assign their TCP/IP settings over the network."},
};
}  // namespace

// The remote option, UserType index 4, carries kChecked and the local one, index 3, does not, so
// remote is the starting choice. Its explanation, Label1 index 3, is 48 high against 32 for the
// local one, to fit its longer caption. Index 3 thus appears twice on this page, under UserType
// and under Label1, so a control is known only by its name and index together.
const PageSpec kPage24 = {24, "fraExpressType", "Configuration Type", 26, false, std::span(kControls24)};

namespace {
// The search for unconfigured cards, with the hints of the welcome page's search.
const ControlSpec kControls25[] = {
    {.kind = Kind::kLabel, .name = "lblP25Status", .rect = {16, 32, 432, 32},
     .caption = "Searching for Management Cards that have unconfigured network settings..."},
    {.kind = Kind::kAnimation, .name = "aniP25Search", .rect = {16, 72, 432, 56}},
    {.kind = Kind::kLabel, .name = "lblP25Wait", .rect = {16, 144, 432, 20},
     .caption = "This may take up to two minutes. Please wait..."},
    {.kind = Kind::kLabel, .name = "lblP25Firewall", .rect = {16, 176, 432, 32},
     .caption = "Hint: Some software firewalls must temporarily be disabled for searching to work."},
    {.kind = Kind::kLabel, .name = "lblP25Reset", .rect = {16, 216, 432, 32},
     .caption = "Hint: You can press the Management Card reset button to speed the search."},
    {.kind = Kind::kLabel, .name = "lblP25Install", .rect = {16, 256, 432, 20},
     .caption = "If you haven't installed your Management Card, do so now..."},
    {.kind = Kind::kLabel, .name = "lblP25Follow", .rect = {16, 280, 432, 32},
     .caption = "Carefully follow the instructions in your installation or quick-start documentation."},
};
}  // namespace

// The status caption matches page 00's Label 83 word for word. Here, though, the animation is 432
// wide and stands outside any frame, and there is no Found button or Next > hint. All seven
// controls share x 16 and a width of 432, stacked from y 32 to 312. None takes input, so the page
// shows only progress and advice.
const PageSpec kPage25 = {25, "fraBootpSearch", "Searching...", 27, false, std::span(kControls25)};

}  // namespace tessary::wizard
