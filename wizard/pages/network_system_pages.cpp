// Network, system, user and summary pages.
//
// Field columns line up on each page: labels at x 16 (32 inside a group frame), boxes at x 184 of
// the page (168 inside a group frame); the user manager page needs a wider label column (x 224).
// Address boxes start disabled because BOOTP is ticked in the form; the date and time boxes start
// disabled because the PC clock box is ticked.
#include "pages.h"

namespace tessary::wizard {

using forms::Kind;

namespace {
// Page 3 rows in tab order, each label directly before its box. Labels sit 2 pixels below their
// box and are 4 shorter, so both share one center: the System IP label has 82 + 20 / 2 = 92 and
// its box has 80 + 24 / 2 = 92. Labels end at x 176 and boxes start at 184, which leaves an 8
// pixel gap between them. The labels carry kDisabled along with their boxes, so the whole field
// starts unavailable.
const ControlSpec kControls03[] = {
    {.kind = Kind::kLabel, .name = "lblP03Intro", .rect = {16, 32, 432, 32},
     .caption = "Enter the IP address, subnet mask and default gateway that the Management Card "
                "will use on your network."},
    {.kind = Kind::kLabel, .name = "TCPIPLabel1", .rect = {16, 82, 160, 20}, .caption = "System IP:",
     .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "IPText", .rect = {184, 80, 160, 24}, .flags = kDisabled},
    {.kind = Kind::kLabel, .name = "TCPIPLabel2", .rect = {16, 114, 160, 20}, .caption = "Subnet Mask:",
     .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "MaskText", .rect = {184, 112, 160, 24}, .flags = kDisabled},
    {.kind = Kind::kLabel, .name = "TCPIPLabel3", .rect = {16, 146, 160, 20}, .caption = "Default Gateway:",
     .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "GatewayText", .rect = {184, 144, 160, 24}, .flags = kDisabled},
    {.kind = Kind::kCheckBox, .name = "BootpCheck", .rect = {184, 184, 160, 22}, .caption = "BOOTP",
     .flags = kChecked},
};
}  // namespace

// Narrow page 3: its frame is element 3 of the fraNetwork control array, titled Network, with help
// context 3. The rows above are placed relative to that frame.
const PageSpec kPage03 = {3, "fraNetwork", "Network", 3, false, std::span(kControls03)};

namespace {
// Rows for a wide page. With kWideFrame 624 wide, x 16 plus width 592 ends at 608, which leaves a
// 16 pixel margin on both sides. The summary box ends at y 332. The buttons start at 344 and end
// at 372, inside the frame's 384 height. SaveButton's right edge (520 + 88 = 608) lines up with
// the summary box, and PrintButton ends at 512, 8 pixels to its left. The two common dialogs have
// no rectangle, and the tests skip geometry checks for that kind.
const ControlSpec kControls05[] = {
    {.kind = Kind::kLabel, .name = "lblP05Intro", .rect = {16, 32, 592, 20},
     .caption = "Review the configuration below. Save it as a configuration file, print it, or click "
                "Next to transmit it."},
    {.kind = Kind::kTextBox, .name = "summaryText", .rect = {16, 60, 592, 272},
     .flags = kMultiLine | kFixedPitch},
    {.kind = Kind::kCommandButton, .name = "PrintButton", .rect = {424, 344, 88, 28},
     .caption = "&Print...", .tool_tip = "Print the Configuration Summary."},
    {.kind = Kind::kCommandButton, .name = "SaveButton", .rect = {520, 344, 88, 28},
     .caption = "&Save As...", .tool_tip = "Save the configuration file(.ini & .cfg)."},
    {.kind = Kind::kCommonDialog, .name = "CommonDialog1"},
    {.kind = Kind::kCommonDialog, .name = "SaveConfig"},
};
}  // namespace

// Page 5 sets wide to true, so it uses the whole width and hides the side picture. Its help
// context is 20.
const PageSpec kPage05 = {5, "fraSummary", "Configuration Summary", 20, true, std::span(kControls05)};

namespace {
// The two group frames are placed relative to the page frame. Rows that name a frame as container
// are placed relative to that frame, so x 16 and 168 here land at 32 and 184 of the page. Rows
// step by 32 pixels, and the last Identification box ends at 92 + 24 = 116, inside the frame's 132
// height. The three text boxes start with the text Unknown, taken from their caption field. The
// date and time check box is 40 tall, room for two lines of its caption, and ends at 136 of its
// 148 high frame.
const ControlSpec kControls08[] = {
    {.kind = Kind::kFrame, .name = "lblP08Identification", .rect = {16, 32, 432, 132},
     .caption = "Identification"},
    {.kind = Kind::kLabel, .name = "lblP08Name", .container = "lblP08Identification",
     .rect = {16, 30, 144, 20}, .caption = "Name:"},
    {.kind = Kind::kTextBox, .name = "sysNameText", .container = "lblP08Identification",
     .rect = {168, 28, 248, 24}, .caption = "Unknown", .tool_tip = "Optional: Default is Unknown."},
    {.kind = Kind::kLabel, .name = "lblP08Contact", .container = "lblP08Identification",
     .rect = {16, 62, 144, 20}, .caption = "Contact:"},
    {.kind = Kind::kTextBox, .name = "sysConText", .container = "lblP08Identification",
     .rect = {168, 60, 248, 24}, .caption = "Unknown", .tool_tip = "Optional: Default is Unknown."},
    {.kind = Kind::kLabel, .name = "lblP08Location", .container = "lblP08Identification",
     .rect = {16, 94, 144, 20}, .caption = "Location:"},
    {.kind = Kind::kTextBox, .name = "sysLocText", .container = "lblP08Identification",
     .rect = {168, 92, 248, 24}, .caption = "Unknown", .tool_tip = "Optional: Default is Unknown."},
    {.kind = Kind::kFrame, .name = "lblP08DateTime", .rect = {16, 176, 432, 148},
     .caption = "Date and Time"},
    {.kind = Kind::kLabel, .name = "lblFullDate", .container = "lblP08DateTime",
     .rect = {16, 30, 144, 20}, .caption = "Date:", .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "FullDate", .container = "lblP08DateTime",
     .rect = {168, 28, 120, 24}, .flags = kDisabled},
    {.kind = Kind::kLabel, .name = "lblTime", .container = "lblP08DateTime",
     .rect = {16, 62, 144, 20}, .caption = "Time:", .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "SysTime", .container = "lblP08DateTime",
     .rect = {168, 60, 120, 24}, .flags = kDisabled},
    {.kind = Kind::kCheckBox, .name = "setCurDateTime", .container = "lblP08DateTime",
     .rect = {16, 96, 400, 40},
     .caption = "Use this computer's date and time when transmitting settings to the Management Card.",
     .flags = kChecked},
};
}  // namespace

// Narrow page 8: its frame is element 8 of fraSNMPSys, with help context 10.
const PageSpec kPage08 = {8, "fraSNMPSys", "System", 10, false, std::span(kControls08)};

namespace {
// This page uses a wider label column. Labels are 200 wide and end at x 216, and boxes start at
// 224, or at 208 inside the two group frames (16 + 208 = 224 of the page). The MD5 phrase label
// runs from 92 to 124, tall enough for two lines, and its box runs from 96 to 120, so both share
// the center 108. Each frame holds one element of the txtMD5Auth array, 0 for the administrator
// and 1 for the device manager, next to elements 8 and 11 of the shared Label array.
const ControlSpec kControls09[] = {
    {.kind = Kind::kLabel, .name = "lblP09LogoutTime", .rect = {16, 34, 200, 20},
     .caption = "Auto Logout (minutes):"},
    {.kind = Kind::kComboBox, .name = "LogoutTime", .rect = {224, 32, 80, 24},
     .items = "1\n2\n3\n4\n5\n8\n10"},
    {.kind = Kind::kLabel, .name = "lblP09Authentication", .rect = {16, 66, 200, 20},
     .caption = "Authentication:"},
    {.kind = Kind::kComboBox, .name = "chkMD5Auth", .rect = {224, 64, 96, 24}, .items = "Basic\nMD5"},
    {.kind = Kind::kFrame, .name = "lblP09Administrator", .rect = {16, 100, 432, 128},
     .caption = "Administrator"},
    {.kind = Kind::kLabel, .name = "lblP09AdminUsername", .container = "lblP09Administrator",
     .rect = {16, 30, 184, 20}, .caption = "User Name:"},
    {.kind = Kind::kTextBox, .name = "AdminUsername", .container = "lblP09Administrator",
     .rect = {208, 28, 208, 24}},
    {.kind = Kind::kLabel, .name = "lblP09AdminPassword", .container = "lblP09Administrator",
     .rect = {16, 62, 184, 20}, .caption = "Password:"},
    {.kind = Kind::kTextBox, .name = "AdminPassword", .container = "lblP09Administrator",
     .rect = {208, 60, 208, 24}},
    {.kind = Kind::kLabel, .name = "Label", .index = 8, .container = "lblP09Administrator",
     .rect = {16, 92, 184, 32}, .caption = "MD5 Authentication Phrase: (minimum length: 15)"},
    {.kind = Kind::kTextBox, .name = "txtMD5Auth", .index = 0, .container = "lblP09Administrator",
     .rect = {208, 96, 208, 24}},
    {.kind = Kind::kFrame, .name = "lblP09DeviceManager", .rect = {16, 236, 432, 128},
     .caption = "Device Manager"},
    {.kind = Kind::kLabel, .name = "lblP09UserUsername", .container = "lblP09DeviceManager",
     .rect = {16, 30, 184, 20}, .caption = "User Name:"},
    {.kind = Kind::kTextBox, .name = "UserUsername", .container = "lblP09DeviceManager",
     .rect = {208, 28, 208, 24}},
    {.kind = Kind::kLabel, .name = "lblP09UserPassword", .container = "lblP09DeviceManager",
     .rect = {16, 62, 184, 20}, .caption = "Password:"},
    {.kind = Kind::kTextBox, .name = "UserPassword", .container = "lblP09DeviceManager",
     .rect = {208, 60, 208, 24}},
    {.kind = Kind::kLabel, .name = "Label", .index = 11, .container = "lblP09DeviceManager",
     .rect = {16, 92, 184, 32}, .caption = "MD5 Authentication Phrase: (minimum length: 15)"},
    {.kind = Kind::kTextBox, .name = "txtMD5Auth", .index = 1, .container = "lblP09DeviceManager",
     .rect = {208, 96, 208, 24}},
};
}  // namespace

// Narrow page 9: its frame is element 9 of fraSystem, with help context 25.
const PageSpec kPage09 = {9, "fraSystem", "User Manager", 25, false, std::span(kControls09)};

namespace {
// The four information labels get their captions when the page is entered from the TFTP/FTP page.
const ControlSpec kControls12[] = {
    {.kind = Kind::kLabel, .name = "lblP12Intro", .rect = {16, 32, 432, 48},
     .caption = "Enter the name of the file that the Management Card transfers with its remote TFTP "
                "or FTP server. The servers set on the previous page are shown below."},
    {.kind = Kind::kLabel, .name = "lblP12Filename", .rect = {16, 90, 160, 20}, .caption = "Filename:"},
    {.kind = Kind::kTextBox, .name = "Filename", .rect = {184, 88, 248, 24}},
    {.kind = Kind::kFrame, .name = "lblP12Servers", .rect = {16, 128, 432, 132},
     .caption = "Remote Servers"},
    {.kind = Kind::kLabel, .name = "FileTransferInfo", .index = 0, .container = "lblP12Servers",
     .rect = {16, 28, 400, 20}},
    {.kind = Kind::kLabel, .name = "FileTransferInfo", .index = 1, .container = "lblP12Servers",
     .rect = {16, 52, 400, 20}},
    {.kind = Kind::kLabel, .name = "FileTransferInfo", .index = 2, .container = "lblP12Servers",
     .rect = {16, 76, 400, 20}},
    {.kind = Kind::kLabel, .name = "FileTransferInfo", .index = 3, .container = "lblP12Servers",
     .rect = {16, 100, 400, 20}},
};
}  // namespace

// Page 12's four FileTransferInfo elements, 0 to 3, sit 24 pixels apart at y 28, 52, 76 and 100 in
// the Remote Servers frame. The last one ends at 120 of the frame's 132 height. Their rows set no
// caption, so they start empty. The page frame is element 12 of fraFilename, with help context 8.
const PageSpec kPage12 = {12, "fraFilename", "System", 8, false, std::span(kControls12)};

namespace {
// Each protocol frame holds an Access check box ticked at load, then a Port label and an 80 pixel
// box. The Telnet frame spans y 76 to 172, and the Web frame starts 12 pixels lower at 184 and
// ends at 280.
const ControlSpec kControls13[] = {
    {.kind = Kind::kLabel, .name = "lblP13Intro", .rect = {16, 32, 432, 32},
     .caption = "Choose whether the Management Card accepts Telnet and Web connections, and on "
                "which ports."},
    {.kind = Kind::kFrame, .name = "lblP13Telnet", .rect = {16, 76, 432, 96}, .caption = "Telnet"},
    {.kind = Kind::kCheckBox, .name = "TelnetCheck", .container = "lblP13Telnet",
     .rect = {16, 28, 144, 22}, .caption = "Access", .flags = kChecked},
    {.kind = Kind::kLabel, .name = "lblTelnetPort", .container = "lblP13Telnet",
     .rect = {16, 62, 144, 20}, .caption = "Port:"},
    {.kind = Kind::kTextBox, .name = "TelnetPortText", .container = "lblP13Telnet",
     .rect = {168, 60, 80, 24}},
    {.kind = Kind::kFrame, .name = "lblP13Web", .rect = {16, 184, 432, 96}, .caption = "Web"},
    {.kind = Kind::kCheckBox, .name = "HttpActive", .container = "lblP13Web",
     .rect = {16, 28, 144, 22}, .caption = "Access", .flags = kChecked},
    {.kind = Kind::kLabel, .name = "lblHttpPort", .container = "lblP13Web",
     .rect = {16, 62, 144, 20}, .caption = "Port:"},
    {.kind = Kind::kTextBox, .name = "HttpPort", .container = "lblP13Web", .rect = {168, 60, 80, 24}},
};
}  // namespace

// Page 13: its frame is element 13 of fraHttp, with help context 21.
const PageSpec kPage13 = {13, "fraHttp", "Network", 21, false, std::span(kControls13)};

namespace {
// Three group frames stack with 8 pixel gaps: TFTP Client from 32 to 96, FTP Client from 104 to
// 232 and FTP Server from 240 to 336. Frame height follows the rows inside: 64 for one row, 128
// for three rows, and 96 for a check box plus one row. Inside each frame, labels take x 16 to 160
// and boxes start at 168.
const ControlSpec kControls14[] = {
    {.kind = Kind::kFrame, .name = "lblP14TftpClient", .rect = {16, 32, 432, 64},
     .caption = "TFTP Client"},
    {.kind = Kind::kLabel, .name = "lblP14TftpAddress", .container = "lblP14TftpClient",
     .rect = {16, 30, 144, 20}, .caption = "Remote Server IP:"},
    {.kind = Kind::kTextBox, .name = "TftpAddress", .container = "lblP14TftpClient",
     .rect = {168, 28, 160, 24}},
    {.kind = Kind::kFrame, .name = "lblP14FtpClient", .rect = {16, 104, 432, 128},
     .caption = "FTP Client"},
    {.kind = Kind::kLabel, .name = "lblP14FtpAddress", .container = "lblP14FtpClient",
     .rect = {16, 30, 144, 20}, .caption = "Remote Server IP:"},
    {.kind = Kind::kTextBox, .name = "FtpAddress", .container = "lblP14FtpClient",
     .rect = {168, 28, 160, 24}},
    {.kind = Kind::kLabel, .name = "lblP14FtpUsername", .container = "lblP14FtpClient",
     .rect = {16, 62, 144, 20}, .caption = "User Name:"},
    {.kind = Kind::kTextBox, .name = "FtpUsername", .container = "lblP14FtpClient",
     .rect = {168, 60, 160, 24}},
    {.kind = Kind::kLabel, .name = "lblP14FtpPassword", .container = "lblP14FtpClient",
     .rect = {16, 94, 144, 20}, .caption = "Password:"},
    {.kind = Kind::kTextBox, .name = "FtpPassword", .container = "lblP14FtpClient",
     .rect = {168, 92, 160, 24}},
    {.kind = Kind::kFrame, .name = "lblP14FtpServer", .rect = {16, 240, 432, 96},
     .caption = "FTP Server"},
    {.kind = Kind::kCheckBox, .name = "FtpServerActive", .container = "lblP14FtpServer",
     .rect = {16, 28, 144, 22}, .caption = "Access", .flags = kChecked},
    {.kind = Kind::kLabel, .name = "lblFtpServPort", .container = "lblP14FtpServer",
     .rect = {16, 62, 144, 20}, .caption = "Port:"},
    {.kind = Kind::kTextBox, .name = "FtpServerPort", .container = "lblP14FtpServer",
     .rect = {168, 60, 80, 24}},
};
}  // namespace

// Page 14: its frame is element 14 of fraTftpFtp, with help context 22.
const PageSpec kPage14 = {14, "fraTftpFtp", "Network", 22, false, std::span(kControls14)};

}  // namespace tessary::wizard
