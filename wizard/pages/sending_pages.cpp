// Pages that send: transmit choice, serial, remote transfer, firmware, errors, BOOTP.
#include "pages.h"

namespace tessary::wizard {

using forms::Kind;

// Transmit choice: through the serial port or over the network.
namespace {
// The two option buttons share the page as their container, so they form one group. sendSerial
// starts checked, so the serial path is the choice when the page first opens. Each explanation
// label is indented to x 40, 24 points right of its button, so it sits under the option it
// explains.
const ControlSpec kControls16[] = {
    {.kind = Kind::kLabel, .name = "lblP16Intro", .rect = {16, 32, 432, 36},
     .caption = "Choose how the current settings are sent to the Management Card, then click Next >."},
    {.kind = Kind::kOptionButton, .name = "sendSerial", .rect = {16, 80, 432, 22},
     .caption = "Locally (via Serial Port)", .flags = kChecked},
    {.kind = Kind::kLabel, .name = "lblP16Serial", .rect = {40, 104, 408, 36},
     .caption = "Send the settings to one Management Card connected to a serial port of this computer."},
    {.kind = Kind::kOptionButton, .name = "sendNetwork", .rect = {16, 152, 432, 22},
     .caption = "Remotely (over the Network via FTP)"},
    {.kind = Kind::kLabel, .name = "Label", .index = 43, .rect = {40, 176, 408, 36},
     .caption = "Send the settings as a configuration file over the network to one or more Management "
                "Cards."},
};
}  // namespace

// The first field repeats the page number in the names kPage16 and kControls16. The span views a
// namespace-scope array with static storage, so it stays valid for the whole run. On every page in
// these two files, a false fifth field goes with controls that end at or before x 448 (here 16 +
// 432). A true one goes with controls that reach x 608.
const PageSpec kPage16 = {16, "fraSend", "Transmit Current Settings", 23, false, std::span(kControls16)};

// Finish page of a serial send.
namespace {
// The steps label is 68 high, which holds its two numbered lines (split by the newline in the
// caption) with room to wrap. chkConfirmTrans starts checked and chkStartBrowser starts clear.
// chkStartBrowser takes index 0 because page 26 holds a check box of the same name with index 1,
// and only the index tells the two apart.
const ControlSpec kControls17[] = {
    {.kind = Kind::kLabel, .name = "Label", .index = 59, .rect = {16, 32, 432, 20},
     .caption = "To transmit the settings, do the following.  Then click Finish."},
    {.kind = Kind::kLabel, .name = "lblP17Steps", .rect = {32, 60, 416, 68},
     .caption = "1. Connect the serial cable from a serial port of this computer to the serial port of "
                "the Management Card.\n"
                "2. Make sure that the Management Card is powered and that no other program is using "
                "the serial port."},
    {.kind = Kind::kCheckBox, .name = "chkConfirmTrans", .rect = {16, 144, 432, 22},
     .caption = "Confirm settings during configuration transmission.", .flags = kChecked},
    {.kind = Kind::kCheckBox, .name = "chkStartBrowser", .index = 0, .rect = {16, 176, 432, 22},
     .caption = "Web browse to device"},
};
}  // namespace

// Built like kPage16, with this page's number, frame name, title and control array. Its fifth
// field is false, as its widest controls end at x 448.
const PageSpec kPage17 = {17, "fraSerial", "Transmit Current Settings Locally", 24, false,
                          std::span(kControls17)};

// Remote transfer: the login used, the firmware speed, the response log and the reboot wait.
namespace {
// The left column at x 16 holds the FTPSummary labels, indices 0 to 2 for port, user name and
// password. The right column at x 328 holds the two TransmitionType options; they share the page
// as container, so they form one group in which index 0, normal speed, starts checked. The three
// FtpResponse buttons use indices 0 to 2, and pages 22 and 23 use 3 to 6 under the same name, so a
// new button of that name needs an index not yet taken. RebootLabel has no caption, and both it
// and RebootBar start hidden.
const ControlSpec kControls18[] = {
    {.kind = Kind::kLabel, .name = "lblP18Intro", .rect = {16, 32, 592, 20},
     .caption = "Click Apply to send the file to every Management Card in the list."},
    {.kind = Kind::kLabel, .name = "FTPSummary", .index = 0, .rect = {16, 60, 296, 20},
     .caption = "FTP Server Port:"},
    {.kind = Kind::kLabel, .name = "FTPSummary", .index = 1, .rect = {16, 80, 296, 20},
     .caption = "Administrator Username:"},
    {.kind = Kind::kLabel, .name = "FTPSummary", .index = 2, .rect = {16, 100, 296, 20},
     .caption = "Administrator Password:"},
    {.kind = Kind::kOptionButton, .name = "TransmitionType", .index = 0, .rect = {328, 60, 280, 22},
     .caption = "Normal Speed (Recommended)", .flags = kChecked},
    {.kind = Kind::kOptionButton, .name = "TransmitionType", .index = 1, .rect = {328, 88, 280, 22},
     .caption = "Maximum Speed (Advanced)"},
    {.kind = Kind::kLabel, .name = "lblP18Log", .rect = {16, 132, 296, 20}, .caption = "Response log:"},
    {.kind = Kind::kTextBox, .name = "txtResponse", .rect = {16, 154, 592, 180},
     .flags = kMultiLine | kLocked | kFixedPitch},
    {.kind = Kind::kCommandButton, .name = "FtpResponse", .index = 0, .rect = {16, 344, 88, 28},
     .caption = "&Save..."},
    {.kind = Kind::kCommandButton, .name = "FtpResponse", .index = 1, .rect = {112, 344, 88, 28},
     .caption = "&Print..."},
    {.kind = Kind::kCommandButton, .name = "FtpResponse", .index = 2, .rect = {208, 344, 88, 28},
     .caption = "C&lear"},
    {.kind = Kind::kLabel, .name = "RebootLabel", .rect = {312, 348, 128, 20}, .flags = kHidden},
    {.kind = Kind::kProgressBar, .name = "RebootBar", .rect = {448, 346, 160, 24}, .flags = kHidden},
};
}  // namespace

// The fifth field is true, in line with the log box and intro label reaching x 608 (16 + 592).
const PageSpec kPage18 = {18, "fraNet", "Remote File Transfer via FTP", 17, true, std::span(kControls18)};

// Address list of a remote transfer, with the port and login every listed card shares.
namespace {
const ControlSpec kControls19[] = {
    {.kind = Kind::kLabel, .name = "lblP19Intro", .rect = {16, 32, 432, 36},
     .caption = "Enter the addresses of the Management Cards that receive the file and the FTP login "
                "they share, then click Next >."},
    {.kind = Kind::kLabel, .name = "lblP19Ip", .rect = {16, 78, 160, 20}, .caption = "IP address:"},
    {.kind = Kind::kTextBox, .name = "sendIp", .rect = {184, 76, 152, 24}, .caption = "0.0.0.0",
     .tool_tip = "Enter new IP address to add here."},
    {.kind = Kind::kCommandButton, .name = "AddIp", .rect = {344, 74, 88, 28}, .caption = "&Add IP"},
    {.kind = Kind::kLabel, .name = "lblP19List", .rect = {16, 110, 160, 20}, .caption = "Management Cards:"},
    {.kind = Kind::kListBox, .name = "lstSendFtpIp", .rect = {184, 108, 152, 124},
     .tool_tip = "Required: The IP addresses of the Management Cards that will receive the file "
                 "transfer. ",
     .flags = kMultiSelect},
    {.kind = Kind::kCommandButton, .name = "RemoveIp", .rect = {344, 108, 88, 28}, .caption = "&Remove IP"},
    {.kind = Kind::kCommandButton, .name = "LoadIp", .rect = {344, 144, 88, 28}, .caption = "&Load..."},
    {.kind = Kind::kCommandButton, .name = "SaveIp", .rect = {344, 180, 88, 28}, .caption = "&Save..."},
    {.kind = Kind::kLabel, .name = "lblP19Port", .rect = {16, 250, 160, 20}, .caption = "FTP server port:"},
    {.kind = Kind::kTextBox, .name = "sendPort", .index = 1, .rect = {184, 248, 80, 24}, .caption = "21",
     .tool_tip = "Required: Default is 21."},
    {.kind = Kind::kLabel, .name = "lblP19Username", .rect = {16, 282, 160, 20},
     .caption = "Administrator user name:"},
    {.kind = Kind::kTextBox, .name = "sendUsername", .index = 1, .rect = {184, 280, 152, 24},
     .caption = "rvt"},
    {.kind = Kind::kLabel, .name = "lblP19Password", .rect = {16, 314, 160, 20},
     .caption = "Administrator password:"},
    {.kind = Kind::kTextBox, .name = "sendPassword", .index = 1, .rect = {184, 312, 152, 24},
     .caption = "rvt"},
};
}  // namespace

// The fifth field is false: the intro label, the widest control here, ends at x 448.
const PageSpec kPage19 = {19, "fraNetSetup", "Remote File Transfer", 16, false, std::span(kControls19)};

// Firmware upgrade: the platform and the application image, each checked when chosen.
namespace {
// The two frames are built alike, with the same child rects, at y 72 and 204. They are 132 apart
// and 124 high, leaving an 8-point gap. Child rects are given inside their frame: the Browse
// button at {332, 22, 88, 28} ends at x 420 and y 50, within the frame's 432 by 124. The two
// Browse buttons share one name, and the index tells the frames apart: 0 for platform, 1 for
// application. The Platform and Application label arrays run 0 to 2 as name, description and
// version. Both transmit check boxes start clear.
const ControlSpec kControls20[] = {
    {.kind = Kind::kLabel, .name = "lblP20Intro", .rect = {16, 32, 432, 36},
     .caption = "Choose the two firmware files below. Each file is checked when it is chosen. "
                "Click Next > once both have passed."},
    {.kind = Kind::kFrame, .name = "lblP20Platform", .rect = {16, 72, 432, 124},
     .caption = "Qel OS Firmware Module"},
    {.kind = Kind::kLabel, .name = "lblP20PlatPath", .container = "lblP20Platform",
     .rect = {12, 26, 40, 20}, .caption = "File:"},
    {.kind = Kind::kTextBox, .name = "txtPlatPath", .container = "lblP20Platform",
     .rect = {56, 24, 264, 24}, .tool_tip = "Required: The platform firmware module."},
    {.kind = Kind::kCommandButton, .name = "Browse", .index = 0, .container = "lblP20Platform",
     .rect = {332, 22, 88, 28}, .caption = "Browse..."},
    {.kind = Kind::kLabel, .name = "Platform", .index = 0, .container = "lblP20Platform",
     .rect = {56, 56, 364, 20}, .caption = "Name:  "},
    {.kind = Kind::kLabel, .name = "Platform", .index = 1, .container = "lblP20Platform",
     .rect = {56, 76, 364, 20}, .caption = "Description:  "},
    {.kind = Kind::kLabel, .name = "Platform", .index = 2, .container = "lblP20Platform",
     .rect = {56, 96, 364, 20}, .caption = "Version:  "},
    {.kind = Kind::kFrame, .name = "lblP20Application", .rect = {16, 204, 432, 124},
     .caption = "Application Firmware Module"},
    {.kind = Kind::kLabel, .name = "lblP20ApplPath", .container = "lblP20Application",
     .rect = {12, 26, 40, 20}, .caption = "File:"},
    {.kind = Kind::kTextBox, .name = "txtApplPath", .container = "lblP20Application",
     .rect = {56, 24, 264, 24}, .tool_tip = "Required: The application firmware module."},
    {.kind = Kind::kCommandButton, .name = "Browse", .index = 1, .container = "lblP20Application",
     .rect = {332, 22, 88, 28}, .caption = "Browse..."},
    {.kind = Kind::kLabel, .name = "Application", .index = 0, .container = "lblP20Application",
     .rect = {56, 56, 364, 20}, .caption = "Name:  "},
    {.kind = Kind::kLabel, .name = "Application", .index = 1, .container = "lblP20Application",
     .rect = {56, 76, 364, 20}, .caption = "Description:  "},
    {.kind = Kind::kLabel, .name = "Application", .index = 2, .container = "lblP20Application",
     .rect = {56, 96, 364, 20}, .caption = "Version:  "},
    {.kind = Kind::kCheckBox, .name = "chkTransmitPlat", .rect = {16, 340, 208, 22},
     .caption = "Platform binary file"},
    {.kind = Kind::kCheckBox, .name = "chkTransmitAppl", .rect = {240, 340, 208, 22},
     .caption = "Application binary file"},
};
}  // namespace

// The fifth field is false, as the frames end at x 448.
const PageSpec kPage20 = {20, "fraSelectFirmFile", "Upgrade Firmware", 9, false, std::span(kControls20)};

// Error report: parser errors or the differences a transmission found.
namespace {
// The text box runs from y 56 and is 276 high, so it ends at y 332 and the buttons at y 344 sit
// below it. Its Save button is FtpResponse index 3, which continues the indices used on page 18.
// The print button has a name of its own.
const ControlSpec kControls22[] = {
    {.kind = Kind::kLabel, .name = "lblP22Intro", .rect = {16, 32, 592, 20},
     .caption = "Report of the errors found. Save or print it, then click < Back to return."},
    {.kind = Kind::kTextBox, .name = "txtError", .rect = {16, 56, 592, 276},
     .flags = kMultiLine | kLocked | kFixedPitch},
    {.kind = Kind::kCommandButton, .name = "FtpResponse", .index = 3, .rect = {16, 344, 88, 28},
     .caption = "&Save..."},
    {.kind = Kind::kCommandButton, .name = "PrintError", .rect = {112, 344, 88, 28}, .caption = "&Print"},
};
}  // namespace

// The fifth field is true, matching the 592-wide intro and text box.
const PageSpec kPage22 = {22, "fraError", "Error Report", 6, true, std::span(kControls22)};

// Cards found by BOOTP: the card chosen, its new TCP/IP settings and the log of the answers.
namespace {
// The Label indices here (58, 57, 23, 47, 45, 44, 72) differ from every other Label index in these
// files. The count label starts with the caption Found 0, and no items are set for the combo box
// here. The BootpTCPIP array holds system IP, subnet mask and default gateway at indices 0, 1 and
// 2, each starting at 0.0.0.0. They sit inside Frame index 11, which children name by container
// plus container_index. FtpResponse indices 4 to 6 carry on after pages 18 and 22.
const ControlSpec kControls23[] = {
    {.kind = Kind::kLabel, .name = "Label", .index = 58, .rect = {16, 32, 592, 36},
     .caption = "Select an unconfigured Card from the list and assign its TCP/IP settings then Click "
                "Next > to continue."},
    {.kind = Kind::kLabel, .name = "Label", .index = 57, .rect = {16, 72, 592, 20},
     .caption = "Found 0 unconfigured Management Cards..."},
    {.kind = Kind::kLabel, .name = "Label", .index = 23, .rect = {16, 102, 112, 20}, .caption = "Cards:"},
    {.kind = Kind::kComboBox, .name = "BootpMacAddr", .rect = {136, 100, 232, 24}},
    {.kind = Kind::kFrame, .name = "Frame", .index = 11, .rect = {16, 136, 244, 124}, .caption = "TCP/IP"},
    {.kind = Kind::kLabel, .name = "Label", .index = 47, .container = "Frame", .container_index = 11,
     .rect = {8, 26, 108, 20}, .caption = "System IP:"},
    {.kind = Kind::kTextBox, .name = "BootpTCPIP", .index = 0, .container = "Frame", .container_index = 11,
     .rect = {120, 24, 112, 24}, .caption = "0.0.0.0"},
    {.kind = Kind::kLabel, .name = "Label", .index = 45, .container = "Frame", .container_index = 11,
     .rect = {8, 58, 108, 20}, .caption = "Subnet Mask:"},
    {.kind = Kind::kTextBox, .name = "BootpTCPIP", .index = 1, .container = "Frame", .container_index = 11,
     .rect = {120, 56, 112, 24}, .caption = "0.0.0.0"},
    {.kind = Kind::kLabel, .name = "Label", .index = 44, .container = "Frame", .container_index = 11,
     .rect = {8, 90, 108, 20}, .caption = "Default Gateway:"},
    {.kind = Kind::kTextBox, .name = "BootpTCPIP", .index = 2, .container = "Frame", .container_index = 11,
     .rect = {120, 88, 112, 24}, .caption = "0.0.0.0"},
    {.kind = Kind::kLabel, .name = "Label", .index = 72, .rect = {272, 138, 336, 20}, .caption = "Log:"},
    {.kind = Kind::kTextBox, .name = "BootpLog", .rect = {272, 160, 336, 172},
     .flags = kMultiLine | kLocked | kFixedPitch},
    {.kind = Kind::kCommandButton, .name = "FtpResponse", .index = 4, .rect = {272, 344, 88, 28},
     .caption = "&Save..."},
    {.kind = Kind::kCommandButton, .name = "FtpResponse", .index = 5, .rect = {368, 344, 88, 28},
     .caption = "&Print..."},
    {.kind = Kind::kCommandButton, .name = "FtpResponse", .index = 6, .rect = {464, 344, 88, 28},
     .caption = "&Clear"},
};
}  // namespace

// The fifth field is true, as the intro, log and buttons reach x 608 or near it.
const PageSpec kPage23 = {23, "fraBootp", "Remote Express Configuration", 27, true, std::span(kControls23)};

// Finish page of a BOOTP answer: an optional description for the card, and the browser.
namespace {
// SendDescription starts clear, in step with the frame and its children starting disabled.
// Description indices 0, 1 and 2 are name, contact and location. Their rows sit 32 apart, at y 24,
// 56 and 88 inside Frame 20, whose 124 height holds the last row (88 + 24 = 112). chkStartBrowser
// takes index 1, as page 17 holds index 0.
const ControlSpec kControls26[] = {
    {.kind = Kind::kLabel, .name = "lblP26Intro", .rect = {16, 32, 432, 36},
     .caption = "Click Finish to send the TCP/IP settings to the selected Management Card."},
    {.kind = Kind::kCheckBox, .name = "SendDescription", .rect = {16, 76, 432, 22},
     .caption = "Assign a unique description"},
    // Disabled until the description is asked for, as the check box's handler leaves them.
    {.kind = Kind::kFrame, .name = "Frame", .index = 20, .rect = {16, 108, 432, 124},
     .caption = "Description", .flags = kDisabled},
    {.kind = Kind::kLabel, .name = "Label", .index = 49, .container = "Frame", .container_index = 20,
     .rect = {12, 26, 96, 20}, .caption = "Name:", .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "Description", .index = 0, .container = "Frame", .container_index = 20,
     .rect = {112, 24, 304, 24}, .flags = kDisabled},
    {.kind = Kind::kLabel, .name = "Label", .index = 51, .container = "Frame", .container_index = 20,
     .rect = {12, 58, 96, 20}, .caption = "Contact:", .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "Description", .index = 1, .container = "Frame", .container_index = 20,
     .rect = {112, 56, 304, 24}, .flags = kDisabled},
    {.kind = Kind::kLabel, .name = "Label", .index = 56, .container = "Frame", .container_index = 20,
     .rect = {12, 90, 96, 20}, .caption = "Location:", .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "Description", .index = 2, .container = "Frame", .container_index = 20,
     .rect = {112, 88, 304, 24}, .flags = kDisabled},
    {.kind = Kind::kCheckBox, .name = "chkStartBrowser", .index = 1, .rect = {16, 244, 432, 22},
     .caption = "Start a Web browser after the configuration is complete"},
};
}  // namespace

// Built like the other pages. The fifth field is false, as every control ends by x 448.
const PageSpec kPage26 = {26, "fraBootpDescrip", "Finish Remote Express Configuration", 28, false,
                          std::span(kControls26)};

}  // namespace tessary::wizard
