// The summary page's rebuild: one table of summary rows walked by one function, then the .ini text
// those rows give, read back from a temporary file and shown on the page.
#include "files/summary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "files/ini_writer.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "records/conversions.h"
#include "validation/value_checks.h"

namespace tessary::wizard {

namespace {

// How RowValue turns a row's control into the text kept in the table's value column.
enum class Value {
  kText,    // text box text
  kCombo,   // combo box text
  kNumber,  // combo box text; a threshold is written as its number, without leading zeros
  kSwitch,  // check box value as "enabled", "disabled" or "" (grayed)
  kClock,   // "now" when the PC clock is chosen, else the text box's text
  kAccess,  // the access-control row's three options as "read", "write" or "noaccess"
};

// Access-control rows take their element number from the row and a counter of the table.
enum class Counter { kNone, kCommunity, kNms, kAccessType };

// One summary row: where its heading, caption, value and send mark come from.
struct SummaryRowSpec {
  const char* section;  // opens a section ("" none); "Access Control " gets its element number
  const char* caption;
  Value value;
  // Name of the control that gives the value, looked up with the element number. kAccess rows
  // leave it empty and read the three option buttons instead.
  const char* control;
  int index;            // element number (counter rows compute theirs)
  Counter counter;
  const char* list;     // settings-selection list of the send mark; null: the mark is not written
  // Position of the row's entry in `list`; whether that entry is selected gives the send mark.
  int item;
};

constexpr const char* kAccessControl = "Access Control ";

// Rows 1 to 82 of the summary table, in row order.
constexpr SummaryRowSpec kRows[] = {
    {"Network", "System IP", Value::kText, "IPText", kSingle, Counter::kNone, "lstNetwork", 0},
    {"", "Subnet Mask", Value::kText, "MaskText", kSingle, Counter::kNone, "lstNetwork", 1},
    {"", "Default Gateway", Value::kText, "GatewayText", kSingle, Counter::kNone, "lstNetwork", 2},
    {"", "BOOTP Protocol", Value::kSwitch, "BootpCheck", kSingle, Counter::kNone, "lstNetwork", 3},
    {"", "TFTP Address", Value::kText, "TftpAddress", kSingle, Counter::kNone, "lstNetwork", 4},
    {"", "FTP Address", Value::kText, "FtpAddress", kSingle, Counter::kNone, "lstNetwork", 5},
    {"", "FTP User Name", Value::kText, "FtpUsername", kSingle, Counter::kNone, "lstNetwork", 6},
    {"", "FTP Password", Value::kText, "FtpPassword", kSingle, Counter::kNone, "lstNetwork", 7},
    {"", "FTP Server Access", Value::kSwitch, "FtpServerActive", kSingle, Counter::kNone, "lstNetwork", 8},
    {"", "FTP Server Port", Value::kText, "FtpServerPort", kSingle, Counter::kNone, "lstNetwork", 9},
    {"", "Telnet Access", Value::kSwitch, "TelnetCheck", kSingle, Counter::kNone, "lstNetwork", 10},
    {"", "Telnet Port", Value::kText, "TelnetPortText", kSingle, Counter::kNone, "lstNetwork", 11},
    {"", "Web Access", Value::kSwitch, "HttpActive", kSingle, Counter::kNone, "lstNetwork", 12},
    {"", "Web Port", Value::kText, "HttpPort", kSingle, Counter::kNone, "lstNetwork", 13},
    {"System", "Auto Logout", Value::kCombo, "LogoutTime", kSingle, Counter::kNone, "lstSystem", 0},
    {"", "Authentication", Value::kCombo, "chkMD5Auth", kSingle, Counter::kNone, "lstSystem", 1},
    {"", "Admin Username", Value::kText, "AdminUsername", kSingle, Counter::kNone, "lstSystem", 2},
    {"", "Admin Password", Value::kText, "AdminPassword", kSingle, Counter::kNone, "lstSystem", 3},
    {"", "Admin MD5 Auth Phrase", Value::kText, "txtMD5Auth", 0, Counter::kNone, "lstSystem", 4},
    {"", "Device Mngr Username", Value::kText, "UserUsername", kSingle, Counter::kNone, "lstSystem", 5},
    {"", "Device Mngr Password", Value::kText, "UserPassword", kSingle, Counter::kNone, "lstSystem", 6},
    {"", "Device Mngr MD5 Auth Phrase", Value::kText, "txtMD5Auth", 1, Counter::kNone, "lstSystem", 7},
    {"", "Name", Value::kText, "sysNameText", kSingle, Counter::kNone, "lstSystem", 8},
    {"", "Contact", Value::kText, "sysConText", kSingle, Counter::kNone, "lstSystem", 9},
    {"", "Location", Value::kText, "sysLocText", kSingle, Counter::kNone, "lstSystem", 10},
    {"", "Current Date/Time", Value::kSwitch, "setCurDateTime", kSingle, Counter::kNone, nullptr, 0},
    {"", "Date", Value::kClock, "FullDate", kSingle, Counter::kNone, "lstSystem", 11},
    {"", "Time", Value::kClock, "SysTime", kSingle, Counter::kNone, "lstSystem", 12},
    {"", "Filename", Value::kText, "Filename", kSingle, Counter::kNone, "lstSystem", 13},
    {"SNMP System", "SNMP Access", Value::kSwitch, "SNMPCheck", kSingle, Counter::kNone, "lstSnmp", 0},
    {kAccessControl, "Community Name", Value::kText, "accnText", 0, Counter::kCommunity, "lstSnmp", 1},
    {"", "NMS IP Address", Value::kText, "acnmsText", 0, Counter::kNms, "lstSnmp", 2},
    {"", "Access Type", Value::kAccess, "", 0, Counter::kAccessType, "lstSnmp", 3},
    {kAccessControl, "Community Name", Value::kText, "accnText", 0, Counter::kCommunity, "lstSnmp", 4},
    {"", "NMS IP Address", Value::kText, "acnmsText", 0, Counter::kNms, "lstSnmp", 5},
    {"", "Access Type", Value::kAccess, "", 0, Counter::kAccessType, "lstSnmp", 6},
    {kAccessControl, "Community Name", Value::kText, "accnText", 0, Counter::kCommunity, "lstSnmp", 7},
    {"", "NMS IP Address", Value::kText, "acnmsText", 0, Counter::kNms, "lstSnmp", 8},
    {"", "Access Type", Value::kAccess, "", 0, Counter::kAccessType, "lstSnmp", 9},
    {kAccessControl, "Community Name", Value::kText, "accnText", 0, Counter::kCommunity, "lstSnmp", 10},
    {"", "NMS IP Address", Value::kText, "acnmsText", 0, Counter::kNms, "lstSnmp", 11},
    {"", "Access Type", Value::kAccess, "", 0, Counter::kAccessType, "lstSnmp", 12},
    {"Trap Receiver 1", "Community Name", Value::kText, "tr1cnText", kSingle, Counter::kNone, "lstSnmp", 13},
    {"", "NMS IP Address", Value::kText, "tr1nmsText", kSingle, Counter::kNone, "lstSnmp", 14},
    {"", "Trap Generation", Value::kSwitch, "tr1teCheck", kSingle, Counter::kNone, "lstSnmp", 15},
    {"", "Authentication Traps", Value::kSwitch, "tr1ateCheck", kSingle, Counter::kNone, "lstSnmp", 16},
    {"Trap Receiver 2", "Community Name", Value::kText, "tr2cnText", kSingle, Counter::kNone, "lstSnmp", 17},
    {"", "NMS IP Address", Value::kText, "tr2nmsText", kSingle, Counter::kNone, "lstSnmp", 18},
    {"", "Trap Generation", Value::kSwitch, "tr2teCheck", kSingle, Counter::kNone, "lstSnmp", 19},
    {"", "Authentication Traps", Value::kSwitch, "tr2ateCheck", kSingle, Counter::kNone, "lstSnmp", 20},
    {"Trap Receiver 3", "Community Name", Value::kText, "tr3cnText", kSingle, Counter::kNone, "lstSnmp", 21},
    {"", "NMS IP Address", Value::kText, "tr3nmsText", kSingle, Counter::kNone, "lstSnmp", 22},
    {"", "Trap Generation", Value::kSwitch, "tr3teCheck", kSingle, Counter::kNone, "lstSnmp", 23},
    {"", "Authentication Traps", Value::kSwitch, "tr3ateCheck", kSingle, Counter::kNone, "lstSnmp", 24},
    {"Trap Receiver 4", "Community Name", Value::kText, "tr4cnText", kSingle, Counter::kNone, "lstSnmp", 25},
    {"", "NMS IP Address", Value::kText, "tr4nmsText", kSingle, Counter::kNone, "lstSnmp", 26},
    {"", "Trap Generation", Value::kSwitch, "tr4teCheck", kSingle, Counter::kNone, "lstSnmp", 27},
    {"", "Authentication Traps", Value::kSwitch, "tr4ateCheck", kSingle, Counter::kNone, "lstSnmp", 28},
    {"Environment Contact 1", "Name", Value::kText, "ContactName", 1, Counter::kNone, "lstDashwell", 0},
    {"", "Zone", Value::kSwitch, "ContactZone", 1, Counter::kNone, "lstDashwell", 1},
    {"Environment Contact 2", "Name", Value::kText, "ContactName", 2, Counter::kNone, "lstDashwell", 2},
    {"", "Zone", Value::kSwitch, "ContactZone", 2, Counter::kNone, "lstDashwell", 3},
    {"Environment Contact 3", "Name", Value::kText, "ContactName", 3, Counter::kNone, "lstDashwell", 4},
    {"", "Zone", Value::kSwitch, "ContactZone", 3, Counter::kNone, "lstDashwell", 5},
    {"Environment Contact 4", "Name", Value::kText, "ContactName", 4, Counter::kNone, "lstDashwell", 6},
    {"", "Zone", Value::kSwitch, "ContactZone", 4, Counter::kNone, "lstDashwell", 7},
    {"Environment Probe 1", "High Temp Threshold", Value::kNumber, "Probe1HiTmpVal", kSingle, Counter::kNone, "lstDashwell", 8},
    {"", "High Temp Trap", Value::kSwitch, "Probe1HiTmpTrap", kSingle, Counter::kNone, "lstDashwell", 9},
    {"", "Low Temp Threshold", Value::kNumber, "Probe1LoTmpVal", kSingle, Counter::kNone, "lstDashwell", 10},
    {"", "Low Temp Trap", Value::kSwitch, "Probe1LoTmpTrap", kSingle, Counter::kNone, "lstDashwell", 11},
    {"", "High Humidity Threshold", Value::kNumber, "Probe1HiHumVal", kSingle, Counter::kNone, "lstDashwell", 12},
    {"", "High Humidity Trap", Value::kSwitch, "Probe1HiHumTrap", kSingle, Counter::kNone, "lstDashwell", 13},
    {"", "Low Humidity Threshold", Value::kNumber, "Probe1LoHumVal", kSingle, Counter::kNone, "lstDashwell", 14},
    {"", "Low Humidity Trap", Value::kSwitch, "Probe1LoHumTrap", kSingle, Counter::kNone, "lstDashwell", 15},
    {"Environment Probe 2", "High Temp Threshold", Value::kNumber, "Probe2HiTmpVal", kSingle, Counter::kNone, "lstDashwell", 16},
    {"", "High Temp Trap", Value::kSwitch, "Probe2HiTmpTrap", kSingle, Counter::kNone, "lstDashwell", 17},
    {"", "Low Temp Threshold", Value::kNumber, "Probe2LoTmpVal", kSingle, Counter::kNone, "lstDashwell", 18},
    {"", "Low Temp Trap", Value::kSwitch, "Probe2LoTmpTrap", kSingle, Counter::kNone, "lstDashwell", 19},
    {"", "High Humidity Threshold", Value::kNumber, "Probe2HiHumVal", kSingle, Counter::kNone, "lstDashwell", 20},
    {"", "High Humidity Trap", Value::kSwitch, "Probe2HiHumTrap", kSingle, Counter::kNone, "lstDashwell", 21},
    {"", "Low Humidity Threshold", Value::kNumber, "Probe2LoHumVal", kSingle, Counter::kNone, "lstDashwell", 22},
    {"", "Low Humidity Trap", Value::kSwitch, "Probe2LoHumTrap", kSingle, Counter::kNone, "lstDashwell", 23},
};
// Each summary row must match a row of the field table, so a row added to one table and not the
// other stops the build.
static_assert(std::size(kRows) == kErrorInfoRows, "one summary row for every row of the field table");

// 82, the last row number BuildSummaryRow fills; row 0 is the heading row.
constexpr int kLastRow = static_cast<int>(std::size(kRows));
constexpr const char* kLineEnd = "\r\n";

// Turns a C++ bool into the Boolean that BoolToYesNo and AccessFlagsToWord take.
Boolean Flag(bool on) { return on ? kTrue : kFalse; }

forms::TextBox& SummaryText(ConfigForm& f) { return f.Get<forms::TextBox>("summaryText"); }

// Appends by reading the whole text and setting it again, so each call copies everything built so
// far.
void AppendToSummaryText(ConfigForm& f, const std::string& text) {
  auto& box = SummaryText(f);
  box.SetText(box.text() + text);
}

// Element number of an access-control row; the counter then advances past the other two blocks.
int AccessControlElement(SummaryTable& t, Counter counter, int row) {
  // Rows 31, 34, 37 and 40 open the four access-control blocks, each followed by its NMS and
  // access-type rows. Each counter starts at 0 and grows by 2 per call, which offsets the 3-row
  // step. The community rows give (31-30)-0=1, (34-30)-2=2, (37-30)-4=3 and (40-30)-6=4, and the
  // NMS and access-type rows give the same numbers from rows 32 and 33. The counters live in the
  // table, so they carry over between calls until ShowSummary resets them.
  int element = 0;
  switch (counter) {
    case Counter::kCommunity:
      element = (row - 30) - t.SummaryCommunityCount;
      t.SummaryCommunityCount += 2;
      break;
    case Counter::kNms:
      element = (row - 31) - t.SummaryRow;
      t.SummaryRow += 2;
      break;
    case Counter::kAccessType:
      element = (row - 32) - t.SummaryAccessTypeCount;
      t.SummaryAccessTypeCount += 2;
      break;
    case Counter::kNone:
      break;
  }
  return element;
}

std::string RowValue(ConfigForm& f, const SummaryRowSpec& spec, int element) {
  switch (spec.value) {
    case Value::kText:
      return f.Get<forms::TextBox>(spec.control, element).text();
    case Value::kCombo:
      return f.Get<forms::ComboBox>(spec.control, element).text();
    case Value::kNumber: {
      const std::string& text = f.Get<forms::ComboBox>(spec.control, element).text();
      // A threshold that ByteValue accepts is written through std::to_string, which drops any
      // leading zeros; text it rejects is kept as it stands.
      const std::optional<unsigned char> number = ByteValue(text);
      return number ? std::to_string(*number) : text;
    }
    case Value::kSwitch:
      return IntToEnabledWord(static_cast<int16_t>(f.Get<forms::CheckBox>(spec.control, element).value()));
    case Value::kClock:
      // When the Current Date/Time box is checked, Date and Time both follow it rather than their
      // own text boxes.
      if (f.Get<forms::CheckBox>("setCurDateTime").value() == forms::CheckBox::kChecked) return "now";
      return f.Get<forms::TextBox>(spec.control, element).text();
    case Value::kAccess:
      // Each option button's value becomes a Boolean, and AccessFlagsToWord picks the word from
      // the three.
      return AccessFlagsToWord(Flag(f.Get<forms::OptionButton>("acreOption", element).value()),
                               Flag(f.Get<forms::OptionButton>("acweOption", element).value()),
                               Flag(f.Get<forms::OptionButton>("acnaOption", element).value()));
  }
  // Reached only for a value outside the enum.
  return "";
}

// The file-transfer labels of page 12: a label, blanks, and the server field of page 14.
struct TransferInfoSpec {
  const char* label;
  int blanks;
  const char* field;
};
// Label i of the FileTransferInfo array takes entry i: the label, that many spaces, then the
// current text of the named field.
constexpr TransferInfoSpec kTransferInfo[] = {
    {"Remote TFTP Server IP:", 15, "TftpAddress"},
    {"Remote FTP Server IP:", 17, "FtpAddress"},
    {"Remote FTP Server User Name:", 2, "FtpUsername"},
    {"Remote FTP Server Password:", 4, "FtpPassword"},
};

}  // namespace

void ShowFileTransferInfo(ConfigForm& f) {
  for (int i = 0; i < static_cast<int>(std::size(kTransferInfo)); ++i) {
    const TransferInfoSpec& info = kTransferInfo[i];
    f.Get<forms::Label>("FileTransferInfo", i)
        .SetCaption(info.label + std::string(static_cast<size_t>(info.blanks), ' ') +
                    f.Get<forms::TextBox>(info.field).text());
  }
}

void AddSummaryHeading(ConfigForm& f, const std::string& heading) {
  // Two line ends come before the dashed heading, so every section after the first is set off by
  // an empty line.
  AppendToSummaryText(f, std::string(kLineEnd) + kLineEnd + "-------------- " + heading + " -----------------" +
                             kLineEnd);
}

// Fills one row of the table from the form and adds its heading to the page text. ShowSummary
// calls it for rows 0 to 82 in order, which the access-control counters depend on.
void BuildSummaryRow(ConfigForm& f, const int16_t& row) {
  if (row == 0) {
    // Row 0 only starts the page text; ShowSummary sets the table's row 0 itself.
    SummaryText(f).SetText("Send\t\t\t   Data");
    return;
  }
  if (row < 1 || row > kLastRow) return;
  SummaryTable& t = f.summary;
  const SummaryRowSpec& spec = kRows[row - 1];
  const int element = spec.counter == Counter::kNone ? spec.index : AccessControlElement(t, spec.counter, row);
  // Counters left over from an earlier rebuild name no access-control row: nothing to fill.
  if (spec.counter != Counter::kNone && (element < 1 || element > 4)) return;
  // Row 1 opens the first section without the blank lines that AddSummaryHeading puts before later
  // sections.
  if (row == 1) {
    t.SummarySection[row] = spec.section;
    AppendToSummaryText(f, std::string("---------------- ") + spec.section + " -----------------" + kLineEnd);
  } else if (*spec.section != '\0') {
    t.SummarySection[row] = spec.section;
    // An access-control heading gets its block number, for example "Access Control 3" for row 37.
    if (spec.counter == Counter::kCommunity) t.SummarySection[row] += std::to_string(element);
    AddSummaryHeading(f, t.SummarySection[row]);
  }
  t.SummaryCaption[row] = spec.caption;
  t.SummaryValue[row] = RowValue(f, spec, element);
  // A row with no list (Current Date/Time) keeps whatever mark it held; every other row gets
  // BoolToYesNo of its list entry's selection.
  if (spec.list) t.SummarySelect[row] = BoolToYesNo(Flag(f.Get<forms::ListBox>(spec.list).Selected(spec.item)));
}

// Rebuilds the table from the form, then replaces the page text with the .ini text a save of the
// table writes. The counters are reset first so the access-control rows get elements 1 to 4.
// Sections and captions are cleared for rows 0 to 82 because only heading rows set a section;
// values and marks are left for each row to overwrite.
void ShowSummary(ConfigForm& f) {
  SummaryTable& t = f.summary;
  t.SummaryCommunityCount = 0;
  t.SummaryAccessTypeCount = 0;
  t.SummaryRow = 0;
  for (int i = 0; i <= kLastRow; ++i) {
    t.SummarySection[i].clear();
    t.SummaryCaption[i].clear();
  }
  // Row 0 is the settings list's heading row: the version label, then "0", "0" and "Send". The
  // reader checks its first item against the list header.
  t.SummarySection[0] = f.state.VersionLabel;
  // One character rather than the literal "0": GCC 12 at -O3 takes the literal's copy for an
  // overlapping one and warns (-Wrestrict).
  t.SummaryCaption[0].assign(1, '0');
  t.SummaryValue[0].assign(1, '0');
  t.SummarySelect[0] = "Send";
  SummaryText(f).SetText("");
  // Row 0 sets the page's title line, then rows 1 to 82 fill the table and append their headings.
  for (int16_t row = 0; row <= kLastRow; ++row) BuildSummaryRow(f, row);

  // The page shows exactly the .ini text that a save of this table writes.
  const std::string path = f.state.StartDirectory + "/" + kSummaryTempFile;
  // saveIniFile writes the table to a temporary file in the start folder; the file is then read
  // back and removed.
  saveIniFile(f, path);
  std::ifstream in(path, std::ios::binary);
  // When the file cannot be opened, the system error is shown and the page keeps the headings
  // built above.
  if (!in) {
    f.app().MsgBox(std::strerror(errno), forms::Buttons::kOk, forms::Icon::kExclamation);
    return;
  }
  std::string text;
  for (std::string line; std::getline(in, line);) {
    // getline leaves the CR of a CR LF line in place. Dropping it and appending CR LF ends every
    // line, the last one included, with a single CR LF, whichever line ends the file used.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + kLineEnd;
  }
  in.close();
  std::remove(path.c_str());
  SummaryText(f).SetText("");
  SummaryText(f).SetText(text);
}

}  // namespace tessary::wizard
