/*
 * Holds the 82 constant rows of the field table and copies each row's check kind, label and
 * default into a caller's ErrorInfoTable. Rows are positional: row n of kFieldRows becomes
 * ErrInfo[n], and other code names rows by that number, so inserting or moving a row shifts every
 * later one. The controls of a row are not copied; callers that need them read kFieldRows
 * directly. A row written with {} leaves both ControlRef slots at their defaults, a null name and
 * index -1, and a row with one R leaves its second slot the same way.
 */
#include "validation/field_table.h"

namespace tessary::wizard {

namespace {
// Builds a ControlRef in place. The index defaults to -1, a single control, while a given index
// picks an element of a control array; for example, R("accnText", 2) in row 33 names element 2 of
// accnText.
constexpr ControlRef R(const char* name, int index = -1) { return {name, index}; }
}  // namespace

// Row 15 (MD5 authentication) is checked by nobody; its default matches what the system page
// shows before any settings are loaded: "Basic" authentication.
const std::array<FieldRow, kErrorInfoRows> kFieldRows = {{
    {kCheckIpAddress, "System IP Address", "0.0.0.0", {R("IPText")}},  // 0
    {kCheckIpAddress, "Subnet Mask", "0.0.0.0", {R("MaskText")}},  // 1
    {kCheckIpAddress, "Default Gateway", "0.0.0.0", {R("GatewayText")}},  // 2
    {kCheckEnabled, "BOOTP", "enabled", {}},  // 3
    {kCheckIpAddress, "TFTP Address", "0.0.0.0", {R("TftpAddress")}},  // 4
    {kCheckIpAddress, "FTP Address", "0.0.0.0", {R("FtpAddress")}},  // 5
    {kCheckText, "FTP User Name", "rvt", {R("FtpUsername"), R("sendUsername", 1)}},  // 6
    {kCheckText, "FTP Password", "rvt", {R("FtpPassword"), R("sendPassword", 1)}},  // 7
    {kCheckEnabled, "FTP Server Access", "enabled", {}},  // 8
    {kCheckFtpPort, "FTP Server Port", "21", {R("FtpServerPort"), R("sendPort", 1)}},  // 9
    {kCheckEnabled, "Telnet Access", "enabled", {}},  // 10
    {kCheckTelnetPort, "Telnet Port", "23", {R("TelnetPortText")}},  // 11
    {kCheckEnabled, "Web Access", "enabled", {}},  // 12
    {kCheckWebPort, "Web Port", "80", {R("HttpPort")}},  // 13
    {kCheckAutoLogout, "Auto Logout", "3", {R("LogoutTime")}},  // 14
    {kCheckEnabled, "MD5 Authentication Enable", "disabled", {}},  // 15
    {kCheckText, "Administrator User Name", "rvt", {R("AdminUsername")}},  // 16
    {kCheckText, "Administrator Password", "rvt", {R("AdminPassword")}},  // 17
    {kCheckText, "Administrator MD5 Authentication Phrase", "ochre gate signal", {R("txtMD5Auth", 0)}},  // 18
    {kCheckText, "Device Manager User Name", "device", {R("UserUsername")}},  // 19
    {kCheckText, "Device Manager Password", "rvt", {R("UserPassword")}},  // 20
    {kCheckText, "Device Manager MD5 Authentication Phrase", "ochre gate signal", {R("txtMD5Auth", 1)}},  // 21
    {kCheckText, "System Name", "Unknown", {R("sysNameText")}},  // 22
    {kCheckText, "System Contact", "Unknown", {R("sysConText")}},  // 23
    {kCheckText, "System Location", "Unknown", {R("sysLocText")}},  // 24
    {kCheckEnabled, "Current Date and Time Enable", "enabled", {}},  // 25
    {kCheckDate, "Date", "01/01/99", {R("FullDate")}},  // 26
    {kCheckTime, "Time", "12:00:00", {R("SysTime")}},  // 27
    {kCheckText, "File Transfer Filename", "Unknown", {R("Filename")}},  // 28
    {kCheckEnabled, "SNMP Access", "enabled", {}},  // 29
    {kCheckText, "SNMP Access Control Community Name 1", "tandem", {R("accnText", 1)}},  // 30
    {kCheckIpAddress, "SNMP Access Control NMS IP Address 1", "0.0.0.0", {R("acnmsText", 1)}},  // 31
    {kCheckAccessType, "SNMP Access Type 1", "read", {}},  // 32
    {kCheckText, "SNMP Access Control Community Name 2", "lantern", {R("accnText", 2)}},  // 33
    {kCheckIpAddress, "SNMP Access Control NMS IP Address 2", "0.0.0.0", {R("acnmsText", 2)}},  // 34
    {kCheckAccessType, "SNMP Access Type 2", "write", {}},  // 35
    {kCheckText, "SNMP Access Control Community Name 3", "tandem2", {R("accnText", 3)}},  // 36
    {kCheckIpAddress, "SNMP Access Control NMS IP Address 3", "0.0.0.0", {R("acnmsText", 3)}},  // 37
    {kCheckAccessType, "SNMP Access Type 3", "read", {}},  // 38
    {kCheckText, "SNMP Access Control Community Name 4", "lantern2", {R("accnText", 4)}},  // 39
    {kCheckIpAddress, "SNMP Access Control NMS IP Address 4", "0.0.0.0", {R("acnmsText", 4)}},  // 40
    {kCheckAccessType, "SNMP Access Type 4", "read", {}},  // 41
    {kCheckText, "SNMP Access Trap Reciever Community Name 1", "tandem", {R("tr1cnText")}},  // 42
    {kCheckIpAddress, "SNMP Access Trap Reciever NMS IP Address 1", "0.0.0.0", {R("tr1nmsText")}},  // 43
    {kCheckEnabled, "SNMP Access Trap Reciever Trap Generation 1", "enabled", {}},  // 44
    {kCheckEnabled, "SNMP Access Trap Reciever Authentication Traps 1", "enabled", {}},  // 45
    {kCheckText, "SNMP Access Trap Reciever Community Name 2", "tandem", {R("tr2cnText")}},  // 46
    {kCheckIpAddress, "SNMP Access Trap Reciever NMS IP Address 2", "0.0.0.0", {R("tr2nmsText")}},  // 47
    {kCheckEnabled, "SNMP Access Trap Reciever Trap Generation 2", "enabled", {}},  // 48
    {kCheckEnabled, "SNMP Access Trap Reciever Authentication Traps 2", "enabled", {}},  // 49
    {kCheckText, "SNMP Access Trap Reciever Community Name 3", "tandem", {R("tr3cnText")}},  // 50
    {kCheckIpAddress, "SNMP Access Trap Reciever NMS IP Address 3", "0.0.0.0", {R("tr3nmsText")}},  // 51
    {kCheckEnabled, "SNMP Access Trap Reciever Trap Generation 3", "enabled", {}},  // 52
    {kCheckEnabled, "SNMP Access Trap Reciever Authentication Traps 3", "enabled", {}},  // 53
    {kCheckText, "SNMP Access Trap Reciever Community Name 4", "tandem", {R("tr4cnText")}},  // 54
    {kCheckIpAddress, "SNMP Access Trap Reciever NMS IP Address 4", "0.0.0.0", {R("tr4nmsText")}},  // 55
    {kCheckEnabled, "SNMP Access Trap Reciever Trap Generation 4", "enabled", {}},  // 56
    {kCheckEnabled, "SNMP Access Trap Reciever Authentication Traps 4", "enabled", {}},  // 57
    {kCheckText, "Environment Contact Name 1", "Device 1", {R("ContactName", 1)}},  // 58
    {kCheckEnabled, "Environment Contact Zone 1", "disabled", {}},  // 59
    {kCheckText, "Environment Contact Name 2", "Device 2", {R("ContactName", 2)}},  // 60
    {kCheckEnabled, "Environment Contact Zone 2", "disabled", {}},  // 61
    {kCheckText, "Environment Contact Name 3", "Device 3", {R("ContactName", 3)}},  // 62
    {kCheckEnabled, "Environment Contact Zone 3", "disabled", {}},  // 63
    {kCheckText, "Environment Contact Name 4", "Device 4", {R("ContactName", 4)}},  // 64
    {kCheckEnabled, "Environment Contact Zone 4", "disabled", {}},  // 65
    {kCheckTemperature, "Environment Probe 1 High Temperature Threshold", "60", {R("Probe1HiTmpVal")}},  // 66
    {kCheckEnabled, "Environment Probe 1 High Temperature Trap Enable", "disabled", {}},  // 67
    {kCheckTemperature, "Environment Probe 1 Low Temperature Threshold", "0", {R("Probe1LoTmpVal")}},  // 68
    {kCheckEnabled, "Environment Probe 1 Low Temperature Trap Enable", "disabled", {}},  // 69
    {kCheckHumidity, "Environment Probe 1 High Humidity Threshold", "90", {R("Probe1HiHumVal")}},  // 70
    {kCheckEnabled, "Environment Probe 1 High Humidity Trap Enable", "disabled", {}},  // 71
    {kCheckHumidity, "Environment Probe 1 Low Humidity Threshold", "10", {R("Probe1LoHumVal")}},  // 72
    {kCheckEnabled, "Environment Probe 1 Low Humidity Trap Enable", "disabled", {}},  // 73
    {kCheckTemperature, "Environment Probe 2 High Temperature Threshold", "60", {R("Probe2HiTmpVal")}},  // 74
    {kCheckEnabled, "Environment Probe 2 High Temperature Trap Enable", "disabled", {}},  // 75
    {kCheckTemperature, "Environment Probe 2 Low Temperature Threshold", "0", {R("Probe2LoTmpVal")}},  // 76
    {kCheckEnabled, "Environment Probe 2 Low Temperature Trap Enable", "disabled", {}},  // 77
    {kCheckHumidity, "Environment Probe 2 High Humidity Threshold", "90", {R("Probe2HiHumVal")}},  // 78
    {kCheckEnabled, "Environment Probe 2 High Humidity Trap Enable", "disabled", {}},  // 79
    {kCheckHumidity, "Environment Probe 2 Low Humidity Threshold", "10", {R("Probe2LoHumVal")}},  // 80
    {kCheckEnabled, "Environment Probe 2 Low Humidity Trap Enable", "disabled", {}},  // 81
}};

// Fills ErrInfo from kFieldRows by position and overwrites every entry, so nothing the table held
// before survives. The test fixture relies on this by first filling the table with stale values.
// Nothing here can fail, so the function returns 0 on every call.
int16_t InitializeErrorInfo(ErrorInfoTable& ErrInfo) {
  // kFieldRows and ErrorInfoTable are both std::array sized by kErrorInfoRows, so this bound
  // reaches every entry of ErrInfo and never passes its end.
  for (size_t row = 0; row < kFieldRows.size(); ++row) {
    // CheckKind has int16_t as its underlying type, so the value lands in Kind unchanged; for
    // example, kCheckTime stays 11 and kCheckText stays 0.
    ErrInfo[row].Kind = kFieldRows[row].kind;
    // The label is copied from the row's literal into the std::string, so ErrInfo owns its text
    // and later edits to it leave kFieldRows alone.
    ErrInfo[row].Label = kFieldRows[row].label;
    // The default is copied the same way. For rows 18 and 21 it is the 17-character phrase, which
    // clears the 15-character minimum that the header gives for those rows.
    ErrInfo[row].Default = kFieldRows[row].default_value;
  }
  // There is no failure path: every row is written before the return.
  return 0;
}

}  // namespace tessary::wizard
