// SNMP, environmental monitor and settings-selection pages.
#include "pages.h"

namespace tessary::wizard {

using forms::Kind;

// Page 6: the SNMP switch and four access-control rows. Each row is a frame of its own, so its
// three access options form a group of their own.
namespace {
// These are the shared tool tips of the access-type options. In each row, the option that starts
// checked gets kDefaultEnabled and the other two get kDefaultDisabled. Changing which option a row
// starts with therefore means moving this tool tip to it as well.
constexpr const char* kDefaultEnabled = "Optional: Default is enabled";
// This is the other half of that pair. Each row uses it on exactly two of its three options.
constexpr const char* kDefaultDisabled = "Optional: Default is disabled";

// The rows stack at y 54, 136, 218 and 300. They are 82 apart and 78 high, leaving 4 points
// between frames, and row 4 ends at y 378. Children name their row by container acFrame with the
// row number as container_index, and each child's own index equals that number too: acreOption
// index 3 is row 3's Read. The default access runs Read, Write, No Access, No Access for rows 1 to
// 4. Rows 3 and 4 start with their community and NMS labels and boxes disabled, while their Access
// Type label and options stay enabled.
const ControlSpec kControls06[] = {
    {.kind = Kind::kCheckBox, .name = "SNMPCheck", .rect = {16, 26, 200, 22}, .caption = "SNMP Access",
     .flags = kChecked},
    // Access-control row 1.
    {.kind = Kind::kFrame, .name = "acFrame", .index = 1, .rect = {16, 54, 592, 78},
     .caption = "SNMP Access Control 1"},
    {.kind = Kind::kLabel, .name = "acLabel1", .index = 1, .container = "acFrame", .container_index = 1,
     .rect = {12, 26, 128, 20}, .caption = "Community Name:"},
    {.kind = Kind::kTextBox, .name = "accnText", .index = 1, .container = "acFrame", .container_index = 1,
     .rect = {144, 24, 144, 24}, .caption = "tandem", .tool_tip = "Optional: Default is tandem."},
    {.kind = Kind::kLabel, .name = "acLabel2", .index = 1, .container = "acFrame", .container_index = 1,
     .rect = {304, 26, 120, 20}, .caption = "NMS IP Address:"},
    {.kind = Kind::kTextBox, .name = "acnmsText", .index = 1, .container = "acFrame", .container_index = 1,
     .rect = {428, 24, 152, 24}, .caption = "0.0.0.0", .tool_tip = "Optional: Default is 0.0.0.0."},
    {.kind = Kind::kLabel, .name = "acLabel3", .index = 1, .container = "acFrame", .container_index = 1,
     .rect = {12, 54, 128, 20}, .caption = "Access Type:"},
    {.kind = Kind::kOptionButton, .name = "acreOption", .index = 1, .container = "acFrame",
     .container_index = 1, .rect = {144, 52, 72, 22}, .caption = "Read", .tool_tip = kDefaultEnabled,
     .flags = kChecked},
    {.kind = Kind::kOptionButton, .name = "acweOption", .index = 1, .container = "acFrame",
     .container_index = 1, .rect = {224, 52, 72, 22}, .caption = "Write", .tool_tip = kDefaultDisabled},
    {.kind = Kind::kOptionButton, .name = "acnaOption", .index = 1, .container = "acFrame",
     .container_index = 1, .rect = {304, 52, 112, 22}, .caption = "No Access", .tool_tip = kDefaultDisabled},
    // Access-control row 2.
    {.kind = Kind::kFrame, .name = "acFrame", .index = 2, .rect = {16, 136, 592, 78},
     .caption = "SNMP Access Control 2"},
    {.kind = Kind::kLabel, .name = "acLabel1", .index = 2, .container = "acFrame", .container_index = 2,
     .rect = {12, 26, 128, 20}, .caption = "Community Name:"},
    {.kind = Kind::kTextBox, .name = "accnText", .index = 2, .container = "acFrame", .container_index = 2,
     .rect = {144, 24, 144, 24}, .caption = "lantern", .tool_tip = "Optional: Default is lantern."},
    {.kind = Kind::kLabel, .name = "acLabel2", .index = 2, .container = "acFrame", .container_index = 2,
     .rect = {304, 26, 120, 20}, .caption = "NMS IP Address:"},
    {.kind = Kind::kTextBox, .name = "acnmsText", .index = 2, .container = "acFrame", .container_index = 2,
     .rect = {428, 24, 152, 24}, .caption = "0.0.0.0", .tool_tip = "Optional: Default is 0.0.0.0."},
    {.kind = Kind::kLabel, .name = "acLabel3", .index = 2, .container = "acFrame", .container_index = 2,
     .rect = {12, 54, 128, 20}, .caption = "Access Type:"},
    {.kind = Kind::kOptionButton, .name = "acreOption", .index = 2, .container = "acFrame",
     .container_index = 2, .rect = {144, 52, 72, 22}, .caption = "Read", .tool_tip = kDefaultDisabled},
    {.kind = Kind::kOptionButton, .name = "acweOption", .index = 2, .container = "acFrame",
     .container_index = 2, .rect = {224, 52, 72, 22}, .caption = "Write", .tool_tip = kDefaultEnabled,
     .flags = kChecked},
    {.kind = Kind::kOptionButton, .name = "acnaOption", .index = 2, .container = "acFrame",
     .container_index = 2, .rect = {304, 52, 112, 22}, .caption = "No Access", .tool_tip = kDefaultDisabled},
    // Access-control row 3.
    {.kind = Kind::kFrame, .name = "acFrame", .index = 3, .rect = {16, 218, 592, 78},
     .caption = "SNMP Access Control 3"},
    {.kind = Kind::kLabel, .name = "acLabel1", .index = 3, .container = "acFrame", .container_index = 3,
     .rect = {12, 26, 128, 20}, .caption = "Community Name:", .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "accnText", .index = 3, .container = "acFrame", .container_index = 3,
     .rect = {144, 24, 144, 24}, .caption = "tandem2", .tool_tip = "Optional: Default is tandem2.", .flags = kDisabled},
    {.kind = Kind::kLabel, .name = "acLabel2", .index = 3, .container = "acFrame", .container_index = 3,
     .rect = {304, 26, 120, 20}, .caption = "NMS IP Address:", .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "acnmsText", .index = 3, .container = "acFrame", .container_index = 3,
     .rect = {428, 24, 152, 24}, .caption = "0.0.0.0", .tool_tip = "Optional: Default is 0.0.0.0.", .flags = kDisabled},
    {.kind = Kind::kLabel, .name = "acLabel3", .index = 3, .container = "acFrame", .container_index = 3,
     .rect = {12, 54, 128, 20}, .caption = "Access Type:"},
    {.kind = Kind::kOptionButton, .name = "acreOption", .index = 3, .container = "acFrame",
     .container_index = 3, .rect = {144, 52, 72, 22}, .caption = "Read", .tool_tip = kDefaultDisabled},
    {.kind = Kind::kOptionButton, .name = "acweOption", .index = 3, .container = "acFrame",
     .container_index = 3, .rect = {224, 52, 72, 22}, .caption = "Write", .tool_tip = kDefaultDisabled},
    {.kind = Kind::kOptionButton, .name = "acnaOption", .index = 3, .container = "acFrame",
     .container_index = 3, .rect = {304, 52, 112, 22}, .caption = "No Access", .tool_tip = kDefaultEnabled,
     .flags = kChecked},
    // Access-control row 4.
    {.kind = Kind::kFrame, .name = "acFrame", .index = 4, .rect = {16, 300, 592, 78},
     .caption = "SNMP Access Control 4"},
    {.kind = Kind::kLabel, .name = "acLabel1", .index = 4, .container = "acFrame", .container_index = 4,
     .rect = {12, 26, 128, 20}, .caption = "Community Name:", .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "accnText", .index = 4, .container = "acFrame", .container_index = 4,
     .rect = {144, 24, 144, 24}, .caption = "lantern2", .tool_tip = "Optional: Default is lantern2.", .flags = kDisabled},
    {.kind = Kind::kLabel, .name = "acLabel2", .index = 4, .container = "acFrame", .container_index = 4,
     .rect = {304, 26, 120, 20}, .caption = "NMS IP Address:", .flags = kDisabled},
    {.kind = Kind::kTextBox, .name = "acnmsText", .index = 4, .container = "acFrame", .container_index = 4,
     .rect = {428, 24, 152, 24}, .caption = "0.0.0.0", .tool_tip = "Optional: Default is 0.0.0.0.", .flags = kDisabled},
    {.kind = Kind::kLabel, .name = "acLabel3", .index = 4, .container = "acFrame", .container_index = 4,
     .rect = {12, 54, 128, 20}, .caption = "Access Type:"},
    {.kind = Kind::kOptionButton, .name = "acreOption", .index = 4, .container = "acFrame",
     .container_index = 4, .rect = {144, 52, 72, 22}, .caption = "Read", .tool_tip = kDefaultDisabled},
    {.kind = Kind::kOptionButton, .name = "acweOption", .index = 4, .container = "acFrame",
     .container_index = 4, .rect = {224, 52, 72, 22}, .caption = "Write", .tool_tip = kDefaultDisabled},
    {.kind = Kind::kOptionButton, .name = "acnaOption", .index = 4, .container = "acFrame",
     .container_index = 4, .rect = {304, 52, 112, 22}, .caption = "No Access", .tool_tip = kDefaultEnabled,
     .flags = kChecked},
};
}  // namespace

// SNMPCheck starts checked at y 26, above the first frame. The fifth field is true, in line with
// the frames reaching x 608 (16 + 592).
const PageSpec kPage06 = {6, "fraSNMPAcsCntrl", "", 18, true, std::span(kControls06)};

// Page 7: four trap receivers, each a frame of single controls named after its number.
namespace {
const ControlSpec kControls07[] = {
    // Trap receiver 1.
    {.kind = Kind::kFrame, .name = "tr1Frame", .rect = {16, 28, 592, 82}, .caption = "SNMP Trap Receiver 1"},
    {.kind = Kind::kLabel, .name = "tr1Label1", .container = "tr1Frame", .rect = {12, 26, 128, 20},
     .caption = "Community Name:"},
    {.kind = Kind::kTextBox, .name = "tr1cnText", .container = "tr1Frame", .rect = {144, 24, 144, 24},
     .caption = "tandem", .tool_tip = "Optional: Default is tandem."},
    {.kind = Kind::kLabel, .name = "tr1Label2", .container = "tr1Frame", .rect = {304, 26, 120, 20},
     .caption = "NMS IP Address:"},
    {.kind = Kind::kTextBox, .name = "tr1nmsText", .container = "tr1Frame", .rect = {428, 24, 152, 24},
     .caption = "0.0.0.0", .tool_tip = "Optional: Default is 0.0.0.0."},
    {.kind = Kind::kCheckBox, .name = "tr1teCheck", .container = "tr1Frame", .rect = {12, 54, 200, 22},
     .caption = "Trap Generation", .tool_tip = "Optional: Default is enabled.", .flags = kChecked},
    {.kind = Kind::kCheckBox, .name = "tr1ateCheck", .container = "tr1Frame", .rect = {304, 54, 200, 22},
     .caption = "Authentication Traps", .tool_tip = "Optional: Default is enabled.", .flags = kChecked},
    // Trap receiver 2.
    {.kind = Kind::kFrame, .name = "tr2Frame", .rect = {16, 116, 592, 82}, .caption = "SNMP Trap Receiver 2"},
    {.kind = Kind::kLabel, .name = "tr2Label1", .container = "tr2Frame", .rect = {12, 26, 128, 20},
     .caption = "Community Name:"},
    {.kind = Kind::kTextBox, .name = "tr2cnText", .container = "tr2Frame", .rect = {144, 24, 144, 24},
     .caption = "tandem", .tool_tip = "Optional: Default is tandem."},
    {.kind = Kind::kLabel, .name = "tr2Label2", .container = "tr2Frame", .rect = {304, 26, 120, 20},
     .caption = "NMS IP Address:"},
    {.kind = Kind::kTextBox, .name = "tr2nmsText", .container = "tr2Frame", .rect = {428, 24, 152, 24},
     .caption = "0.0.0.0", .tool_tip = "Optional: Default is 0.0.0.0."},
    {.kind = Kind::kCheckBox, .name = "tr2teCheck", .container = "tr2Frame", .rect = {12, 54, 200, 22},
     .caption = "Trap Generation", .tool_tip = "Optional: Default is enabled.", .flags = kChecked},
    {.kind = Kind::kCheckBox, .name = "tr2ateCheck", .container = "tr2Frame", .rect = {304, 54, 200, 22},
     .caption = "Authentication Traps", .tool_tip = "Optional: Default is enabled.", .flags = kChecked},
    // Trap receiver 3.
    {.kind = Kind::kFrame, .name = "tr3Frame", .rect = {16, 204, 592, 82}, .caption = "SNMP Trap Receiver 3"},
    {.kind = Kind::kLabel, .name = "tr3Label1", .container = "tr3Frame", .rect = {12, 26, 128, 20},
     .caption = "Community Name:"},
    {.kind = Kind::kTextBox, .name = "tr3cnText", .container = "tr3Frame", .rect = {144, 24, 144, 24},
     .caption = "tandem", .tool_tip = "Optional: Default is tandem."},
    {.kind = Kind::kLabel, .name = "tr3Label2", .container = "tr3Frame", .rect = {304, 26, 120, 20},
     .caption = "NMS IP Address:"},
    {.kind = Kind::kTextBox, .name = "tr3nmsText", .container = "tr3Frame", .rect = {428, 24, 152, 24},
     .caption = "0.0.0.0", .tool_tip = "Optional: Default is 0.0.0.0."},
    {.kind = Kind::kCheckBox, .name = "tr3teCheck", .container = "tr3Frame", .rect = {12, 54, 200, 22},
     .caption = "Trap Generation", .tool_tip = "Optional: Default is enabled.", .flags = kChecked},
    {.kind = Kind::kCheckBox, .name = "tr3ateCheck", .container = "tr3Frame", .rect = {304, 54, 200, 22},
     .caption = "Authentication Traps", .tool_tip = "Optional: Default is enabled.", .flags = kChecked},
    // Trap receiver 4.
    {.kind = Kind::kFrame, .name = "tr4Frame", .rect = {16, 292, 592, 82}, .caption = "SNMP Trap Receiver 4"},
    {.kind = Kind::kLabel, .name = "tr4Label1", .container = "tr4Frame", .rect = {12, 26, 128, 20},
     .caption = "Community Name:"},
    {.kind = Kind::kTextBox, .name = "tr4cnText", .container = "tr4Frame", .rect = {144, 24, 144, 24},
     .caption = "tandem", .tool_tip = "Optional: Default is tandem."},
    {.kind = Kind::kLabel, .name = "tr4Label2", .container = "tr4Frame", .rect = {304, 26, 120, 20},
     .caption = "NMS IP Address:"},
    {.kind = Kind::kTextBox, .name = "tr4nmsText", .container = "tr4Frame", .rect = {428, 24, 152, 24},
     .caption = "0.0.0.0", .tool_tip = "Optional: Default is 0.0.0.0."},
    {.kind = Kind::kCheckBox, .name = "tr4teCheck", .container = "tr4Frame", .rect = {12, 54, 200, 22},
     .caption = "Trap Generation", .tool_tip = "Optional: Default is enabled.", .flags = kChecked},
    {.kind = Kind::kCheckBox, .name = "tr4ateCheck", .container = "tr4Frame", .rect = {304, 54, 200, 22},
     .caption = "Authentication Traps", .tool_tip = "Optional: Default is enabled.", .flags = kChecked},
};
}  // namespace

// The fifth field is true, as the four frames reach x 608.
const PageSpec kPage07 = {7, "fraSNMPTrapRec", "SNMP Trap Receiver", 19, true, std::span(kControls07)};

// Page 10: a name and a zone-trap switch for each of the four contacts.
namespace {
// The four rows sit 32 apart, at y 104, 136, 168 and 200. Each check box is one point lower than
// its text box and each label two points lower, so their text lines up. ContactName and
// ContactZone run indices 1 to 4, so index n is contact n, while the row labels have names of
// their own. Each name starts as Device n, and every Zone Enabled box starts clear. The intro
// label is 52 high to hold its wrapped second sentence.
const ControlSpec kControls10[] = {
    {.kind = Kind::kLabel, .name = "lblP10Intro", .rect = {16, 32, 432, 52},
     .caption = "Enter a name for each of the four contacts of the environmental monitor. Tick Zone "
                "Enabled for each contact whose changes should send a trap."},
    {.kind = Kind::kLabel, .name = "lblP10Contact1", .rect = {16, 106, 104, 20},
     .caption = "Contact 1 Name:"},
    {.kind = Kind::kTextBox, .name = "ContactName", .index = 1, .rect = {128, 104, 176, 24},
     .caption = "Device 1"},
    {.kind = Kind::kCheckBox, .name = "ContactZone", .index = 1, .rect = {320, 105, 128, 22},
     .caption = "Zone Enabled"},
    {.kind = Kind::kLabel, .name = "lblP10Contact2", .rect = {16, 138, 104, 20},
     .caption = "Contact 2 Name:"},
    {.kind = Kind::kTextBox, .name = "ContactName", .index = 2, .rect = {128, 136, 176, 24},
     .caption = "Device 2"},
    {.kind = Kind::kCheckBox, .name = "ContactZone", .index = 2, .rect = {320, 137, 128, 22},
     .caption = "Zone Enabled"},
    {.kind = Kind::kLabel, .name = "lblP10Contact3", .rect = {16, 170, 104, 20},
     .caption = "Contact 3 Name:"},
    {.kind = Kind::kTextBox, .name = "ContactName", .index = 3, .rect = {128, 168, 176, 24},
     .caption = "Device 3"},
    {.kind = Kind::kCheckBox, .name = "ContactZone", .index = 3, .rect = {320, 169, 128, 22},
     .caption = "Zone Enabled"},
    {.kind = Kind::kLabel, .name = "lblP10Contact4", .rect = {16, 202, 104, 20},
     .caption = "Contact 4 Name:"},
    {.kind = Kind::kTextBox, .name = "ContactName", .index = 4, .rect = {128, 200, 176, 24},
     .caption = "Device 4"},
    {.kind = Kind::kCheckBox, .name = "ContactZone", .index = 4, .rect = {320, 201, 128, 22},
     .caption = "Zone Enabled"},
};
}  // namespace

// The fifth field is false: the rightmost controls, the check boxes, end at x 448 (320 + 128).
const PageSpec kPage10 = {10, "fraDashwellContact", "Environment Contact Settings", 13, false, std::span(kControls10)};

// Page 11: the thresholds of the two probes, each with its trap switch, in the order high and low
// temperature, high and low humidity. The combo boxes are editable: a person may type a value.
namespace {
// The items are split by newlines: seven entries from 60 down to 0 in steps of 10. The first entry
// equals the starting caption 60 of both high-temperature combo boxes.
constexpr const char* kHighTemperatures = "60\n50\n40\n30\n20\n10\n0";
// This is the same seven values in rising order, so the first entry, 0, is the starting caption of
// both low-temperature boxes.
constexpr const char* kLowTemperatures = "0\n10\n20\n30\n40\n50\n60";
// Nine entries run from 90 down to 10 in steps of 10; the high-humidity boxes start at 90, the
// first entry.
constexpr const char* kHighHumidities = "90\n80\n70\n60\n50\n40\n30\n20\n10";
// Nine entries run from 10 up to 90; the low-humidity boxes start at 10. Both probes share these
// four lists, so editing one changes the choices of both probes.
constexpr const char* kLowHumidities = "10\n20\n30\n40\n50\n60\n70\n80\n90";

// Each probe frame holds four rows 32 apart, at y 22, 54, 86 and 118 of the frame, and the last
// ends at 142 inside the frame's 152 height. The frames sit at y 64 and 222, 158 apart. Names join
// the probe number, Hi or Lo, Tmp or Hum, and Val or Trap, so Probe2LoHumVal is probe 2's
// low-humidity value. The temperature captions split "\xB0" and "C" into two literals; joined, the
// C would be read as a further hex digit of the escape. Every Trap Enabled box starts clear.
const ControlSpec kControls11[] = {
    {.kind = Kind::kLabel, .name = "lblP11Intro", .rect = {16, 24, 432, 36},
     .caption = "Choose the thresholds of each probe of the environmental monitor, and tick Trap "
                "Enabled for each threshold whose crossing should send a trap."},
    // Probe 1.
    {.kind = Kind::kFrame, .name = "lblP11Probe1", .rect = {16, 64, 432, 152},
     .caption = "Environment Trap Thresholds Probe 1"},
    {.kind = Kind::kLabel, .name = "lblP11Probe1HiTmp", .container = "lblP11Probe1",
     .rect = {12, 24, 152, 20}, .caption = "High Temperature (\xB0" "C):"},
    {.kind = Kind::kComboBox, .name = "Probe1HiTmpVal", .container = "lblP11Probe1",
     .rect = {168, 22, 72, 24}, .caption = "60", .items = kHighTemperatures},
    {.kind = Kind::kCheckBox, .name = "Probe1HiTmpTrap", .container = "lblP11Probe1",
     .rect = {260, 23, 144, 22}, .caption = "Trap Enabled"},
    {.kind = Kind::kLabel, .name = "lblP11Probe1LoTmp", .container = "lblP11Probe1",
     .rect = {12, 56, 152, 20}, .caption = "Low Temperature (\xB0" "C):"},
    {.kind = Kind::kComboBox, .name = "Probe1LoTmpVal", .container = "lblP11Probe1",
     .rect = {168, 54, 72, 24}, .caption = "0", .items = kLowTemperatures},
    {.kind = Kind::kCheckBox, .name = "Probe1LoTmpTrap", .container = "lblP11Probe1",
     .rect = {260, 55, 144, 22}, .caption = "Trap Enabled"},
    {.kind = Kind::kLabel, .name = "lblP11Probe1HiHum", .container = "lblP11Probe1",
     .rect = {12, 88, 152, 20}, .caption = "High Humidity (% RH):"},
    {.kind = Kind::kComboBox, .name = "Probe1HiHumVal", .container = "lblP11Probe1",
     .rect = {168, 86, 72, 24}, .caption = "90", .items = kHighHumidities},
    {.kind = Kind::kCheckBox, .name = "Probe1HiHumTrap", .container = "lblP11Probe1",
     .rect = {260, 87, 144, 22}, .caption = "Trap Enabled"},
    {.kind = Kind::kLabel, .name = "lblP11Probe1LoHum", .container = "lblP11Probe1",
     .rect = {12, 120, 152, 20}, .caption = "Low Humidity (% RH):"},
    {.kind = Kind::kComboBox, .name = "Probe1LoHumVal", .container = "lblP11Probe1",
     .rect = {168, 118, 72, 24}, .caption = "10", .items = kLowHumidities},
    {.kind = Kind::kCheckBox, .name = "Probe1LoHumTrap", .container = "lblP11Probe1",
     .rect = {260, 119, 144, 22}, .caption = "Trap Enabled"},
    // Probe 2.
    {.kind = Kind::kFrame, .name = "lblP11Probe2", .rect = {16, 222, 432, 152},
     .caption = "Environment Trap Thresholds Probe 2"},
    {.kind = Kind::kLabel, .name = "lblP11Probe2HiTmp", .container = "lblP11Probe2",
     .rect = {12, 24, 152, 20}, .caption = "High Temperature (\xB0" "C):"},
    {.kind = Kind::kComboBox, .name = "Probe2HiTmpVal", .container = "lblP11Probe2",
     .rect = {168, 22, 72, 24}, .caption = "60", .items = kHighTemperatures},
    {.kind = Kind::kCheckBox, .name = "Probe2HiTmpTrap", .container = "lblP11Probe2",
     .rect = {260, 23, 144, 22}, .caption = "Trap Enabled"},
    {.kind = Kind::kLabel, .name = "lblP11Probe2LoTmp", .container = "lblP11Probe2",
     .rect = {12, 56, 152, 20}, .caption = "Low Temperature (\xB0" "C):"},
    {.kind = Kind::kComboBox, .name = "Probe2LoTmpVal", .container = "lblP11Probe2",
     .rect = {168, 54, 72, 24}, .caption = "0", .items = kLowTemperatures},
    {.kind = Kind::kCheckBox, .name = "Probe2LoTmpTrap", .container = "lblP11Probe2",
     .rect = {260, 55, 144, 22}, .caption = "Trap Enabled"},
    {.kind = Kind::kLabel, .name = "lblP11Probe2HiHum", .container = "lblP11Probe2",
     .rect = {12, 88, 152, 20}, .caption = "High Humidity (% RH):"},
    {.kind = Kind::kComboBox, .name = "Probe2HiHumVal", .container = "lblP11Probe2",
     .rect = {168, 86, 72, 24}, .caption = "90", .items = kHighHumidities},
    {.kind = Kind::kCheckBox, .name = "Probe2HiHumTrap", .container = "lblP11Probe2",
     .rect = {260, 87, 144, 22}, .caption = "Trap Enabled"},
    {.kind = Kind::kLabel, .name = "lblP11Probe2LoHum", .container = "lblP11Probe2",
     .rect = {12, 120, 152, 20}, .caption = "Low Humidity (% RH):"},
    {.kind = Kind::kComboBox, .name = "Probe2LoHumVal", .container = "lblP11Probe2",
     .rect = {168, 118, 72, 24}, .caption = "10", .items = kLowHumidities},
    {.kind = Kind::kCheckBox, .name = "Probe2LoHumTrap", .container = "lblP11Probe2",
     .rect = {260, 119, 144, 22}, .caption = "Trap Enabled"},
};
}  // namespace

// The fifth field is false: both probe frames end at x 448 (16 + 432).
const PageSpec kPage11 = {11, "fraDashwellTrapThrshld", "", 14, false, std::span(kControls11)};

// Page 15: which settings travel. Choosing a tab shows its panel at the left position 40 and hides
// the others, so the four panels share one place; the first tab's panel is the one shown at first.
namespace {
// Fourteen newline-separated items fill the multi-select lstNetwork, one item per line, in this
// order. Counted the same way, the four lists hold 14, 14, 29 and 24 items.
constexpr const char* kNetworkItems =
    "System IP\nSubnet Mask\nDefault Gateway\nBOOTP\nTFTP Remote Server IP\nFTP Remote Server IP\n"
    "FTP User Name\nFTP Password\nFTP Server Access\nFTP Server Port\nTelnet Access\nTelnet Port\n"
    "Web Access\nWeb Port";

// Fourteen items fill lstSystem in the order given. Since each line becomes one item, no caption
// in these lists may hold a newline.
constexpr const char* kSystemItems =
    "Auto Logout Time\nAuthentication Type\nAdministrator Username\nAdministrator Password\n"
    "Administrator MD5 Authentication Phrase\nDevice Manager Username\nDevice Manager Password\n"
    "Device Manager MD5 Authentication Phrase\nName\nContact\nLocation\nDate\nTime\nFilename";

// Items 15, 19, 23 and 27 select the trap-generation bytes and items 16, 20, 24 and 28 the
// authentication-trap bytes (see SetSubpacketEnables), so each caption names what its item sends.
constexpr const char* kSnmpItems =
    "SNMP Access\n"
    "Access Control 1 Community Name\nAccess Control 1 NMS IP Address\nAccess Control 1 Access Type\n"
    "Access Control 2 Community Name\nAccess Control 2 NMS IP Address\nAccess Control 2 Access Type\n"
    "Access Control 3 Community Name\nAccess Control 3 NMS IP Address\nAccess Control 3 Access Type\n"
    "Access Control 4 Community Name\nAccess Control 4 NMS IP Address\nAccess Control 4 Access Type\n"
    "Trap Receiver 1 Community Name\nTrap Receiver 1 NMS IP Address\n"
    "Trap Receiver 1 Trap Generation\nTrap Receiver 1 Authentication Traps\n"
    "Trap Receiver 2 Community Name\nTrap Receiver 2 NMS IP Address\n"
    "Trap Receiver 2 Trap Generation\nTrap Receiver 2 Authentication Traps\n"
    "Trap Receiver 3 Community Name\nTrap Receiver 3 NMS IP Address\n"
    "Trap Receiver 3 Trap Generation\nTrap Receiver 3 Authentication Traps\n"
    "Trap Receiver 4 Community Name\nTrap Receiver 4 NMS IP Address\n"
    "Trap Receiver 4 Trap Generation\nTrap Receiver 4 Authentication Traps";

// Some probe 1 texts hold two blanks between words; they stay as they are.
constexpr const char* kDashwellItems =
    "Contact Zone 1 Name\nContact Zone 1\nContact Zone 2 Name\nContact Zone 2\n"
    "Contact Zone 3 Name\nContact Zone 3\nContact Zone 4 Name\nContact Zone 4\n"
    "Probe 1 Temperature  High Threshold\nProbe 1 Temperature  High Trap\n"
    "Probe 1 Temperature  Low Threshold\nProbe 1 Temperature  Low Trap\n"
    "Probe 1 Humidity High Threshold\nProbe 1 Humidity High Trap\n"
    "Probe 1 Humidity  Low Threshold\nProbe 1 Humidity  Low Trap\n"
    "Probe 2 Temperature High Threshold\nProbe 2 Temperature High Trap\n"
    "Probe 2 Temperature Low Threshold\nProbe 2 Temperature Low Trap\n"
    "Probe 2 Humidity High Threshold\nProbe 2 Humidity High Trap\n"
    "Probe 2 Humidity Low Threshold\nProbe 2 Humidity Low Trap";

// The tab strip's items give one line per tab, with caption and tool tip split by a tab character.
// Their order (Network, System, SNMP, Environment) matches the picOptions indices 0 to 3. All four
// panels are 544 by 240 at y 100, just below the 28-high strip at y 72. In kSnmpItems, counting
// from 0, SNMP Access is item 0 and the access rows take 1 to 12. Receiver 1 then fills 13 to 16,
// with Trap Generation at 15, and each later receiver adds 4. Inserting any item shifts every item
// after it.
const ControlSpec kControls15[] = {
    {.kind = Kind::kLabel, .name = "lblP15Intro", .rect = {16, 32, 592, 36},
     .caption = "Select the settings to transmit to the Management Card. Each tab holds one group of "
                "settings; settings that are not selected are not sent."},
    {.kind = Kind::kTabStrip, .name = "tbsOptions", .rect = {40, 72, 544, 28},
     .items = "Network\tSelect which Network settings to transmit.\n"
              "System\tSelect which System settings to transmit.\n"
              "SNMP\tSelect which SNMP settings to transmit.\n"
              "Environment\tSelect which Environment settings to transmit."},
    {.kind = Kind::kPictureBox, .name = "picOptions", .index = 0, .rect = {40, 100, 544, 240}},
    {.kind = Kind::kLabel, .name = "lblP15Network", .container = "picOptions", .container_index = 0,
     .rect = {8, 8, 528, 20}, .caption = "Network settings to transmit:"},
    {.kind = Kind::kListBox, .name = "lstNetwork", .container = "picOptions", .container_index = 0,
     .rect = {8, 30, 528, 202}, .flags = kMultiSelect, .items = kNetworkItems},
    {.kind = Kind::kPictureBox, .name = "picOptions", .index = 1, .rect = {40, 100, 544, 240},
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "lblP15System", .container = "picOptions", .container_index = 1,
     .rect = {8, 8, 528, 20}, .caption = "System settings to transmit:"},
    {.kind = Kind::kListBox, .name = "lstSystem", .container = "picOptions", .container_index = 1,
     .rect = {8, 30, 528, 202}, .flags = kMultiSelect, .items = kSystemItems},
    {.kind = Kind::kPictureBox, .name = "picOptions", .index = 2, .rect = {40, 100, 544, 240},
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "lblP15Snmp", .container = "picOptions", .container_index = 2,
     .rect = {8, 8, 528, 20}, .caption = "SNMP settings to transmit:"},
    {.kind = Kind::kListBox, .name = "lstSnmp", .container = "picOptions", .container_index = 2,
     .rect = {8, 30, 528, 202}, .flags = kMultiSelect, .items = kSnmpItems},
    {.kind = Kind::kPictureBox, .name = "picOptions", .index = 3, .rect = {40, 100, 544, 240},
     .flags = kHidden},
    {.kind = Kind::kLabel, .name = "lblP15Dashwell", .container = "picOptions", .container_index = 3,
     .rect = {8, 8, 528, 20}, .caption = "Environment settings to transmit:"},
    {.kind = Kind::kListBox, .name = "lstDashwell", .container = "picOptions", .container_index = 3,
     .rect = {8, 30, 528, 202}, .flags = kMultiSelect, .items = kDashwellItems},
    {.kind = Kind::kCommandButton, .name = "SelectAll", .index = 0, .rect = {40, 348, 130, 28},
     .caption = "&Enable All Tabs"},
    {.kind = Kind::kCommandButton, .name = "SelectAll", .index = 1, .rect = {178, 348, 130, 28},
     .caption = "E&nable All On Tab"},
    {.kind = Kind::kCommandButton, .name = "SelectAll", .index = 2, .rect = {316, 348, 130, 28},
     .caption = "&Disable All Tabs"},
    {.kind = Kind::kCommandButton, .name = "SelectAll", .index = 3, .rect = {454, 348, 130, 28},
     .caption = "D&isable All On Tab"},
};
}  // namespace

// The four SelectAll buttons run 0 to 3: enable all tabs, enable this tab, disable all tabs,
// disable this tab. They are spaced 138 apart from x 40, so the last ends at x 584, like the tab
// strip. The fifth field is true, as the intro label reaches x 608.
const PageSpec kPage15 = {15, "fraSubpacketEn", "", 5, true, std::span(kControls15)};

}  // namespace tessary::wizard
