// Procedures of this group that are not written yet: each throws until its real definition
// replaces it here.
#include <stdexcept>

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

// Each procedure from here through sendPort_GotFocus throws std::logic_error before it reads any
// argument, and the message names the procedure. A caller therefore gets no result, the form
// passed in stays as it was, and control unwinds to the nearest handler of std::logic_error or
// std::exception.
int CheckTime(ConfigForm&, const std::string&) { throw std::logic_error("CheckTime is not built yet"); }
int CheckDate(ConfigForm&, const std::string&) { throw std::logic_error("CheckDate is not built yet"); }
// CheckIpAddress and Check_AddressZero take their text by value, so even a caller that catches the
// exception keeps its own string unchanged.
int CheckIpAddress(std::string) { throw std::logic_error("CheckIpAddress is not built yet"); }
bool Check_AddressZero(std::string) { throw std::logic_error("Check_AddressZero is not built yet"); }
int IsEmptyText(const std::string&) { throw std::logic_error("IsEmptyText is not built yet"); }
int isNum(const std::string&) { throw std::logic_error("isNum is not built yet"); }
// None of Check_Error's eight parameters is named, so nothing passed through its string reference
// is changed before the throw.
int Check_Error(ConfigForm&, int, std::string&, bool, bool, const std::string&, const std::string&, int) { throw std::logic_error("Check_Error is not built yet"); }
void DisplayErrorMsgBox(ConfigForm&, const std::string&, const std::string&, const std::string&) { throw std::logic_error("DisplayErrorMsgBox is not built yet"); }
void DisplayErrorPorts(ConfigForm&, const std::string&, const std::string&, const std::string&) { throw std::logic_error("DisplayErrorPorts is not built yet"); }
void AddCompareEntry(ConfigForm&, const std::string&, const std::string&, const std::string&) { throw std::logic_error("AddCompareEntry is not built yet"); }
void ClearTables(ConfigForm&) { throw std::logic_error("ClearTables is not built yet"); }
// CompareReport takes the form as const and throws instead of returning report text, so a caller
// that writes or shows the report gets no text from it.
std::string CompareReport(const ConfigForm&) { throw std::logic_error("CompareReport is not built yet"); }
int Check_TCPIP(ConfigForm&) { throw std::logic_error("Check_TCPIP is not built yet"); }
int Check_Http(ConfigForm&) { throw std::logic_error("Check_Http is not built yet"); }
int Check_TelnetPort(ConfigForm&) { throw std::logic_error("Check_TelnetPort is not built yet"); }
int Check_WebPort(ConfigForm&) { throw std::logic_error("Check_WebPort is not built yet"); }
int Check_TftpFtp(ConfigForm&) { throw std::logic_error("Check_TftpFtp is not built yet"); }
int Check_SnmpSystem(ConfigForm&) { throw std::logic_error("Check_SnmpSystem is not built yet"); }
int Check_System(ConfigForm&) { throw std::logic_error("Check_System is not built yet"); }
int Check_SnmpAccess(ConfigForm&) { throw std::logic_error("Check_SnmpAccess is not built yet"); }
int Check_SnmpReceiver(ConfigForm&) { throw std::logic_error("Check_SnmpReceiver is not built yet"); }
int Check_DashwellContact(ConfigForm&) { throw std::logic_error("Check_DashwellContact is not built yet"); }
int Check_DashwellThreshold(ConfigForm&) { throw std::logic_error("Check_DashwellThreshold is not built yet"); }
int Check_FtpSetup(ConfigForm&) { throw std::logic_error("Check_FtpSetup is not built yet"); }
int CheckAllPages(ConfigForm&) { throw std::logic_error("CheckAllPages is not built yet"); }
// The three focus handlers take the form and an int, and a call to any of them throws as well,
// with no change to the form.
void sendUsername_GotFocus(ConfigForm&, int) { throw std::logic_error("sendUsername_GotFocus is not built yet"); }
void sendPassword_GotFocus(ConfigForm&, int) { throw std::logic_error("sendPassword_GotFocus is not built yet"); }
void sendPort_GotFocus(ConfigForm&, int) { throw std::logic_error("sendPort_GotFocus is not built yet"); }
// AttachFieldHandlers is the one procedure here with an empty body. It returns at once without
// touching the form and throws nothing, so setting up a form through it goes on with no handlers
// attached.
void AttachFieldHandlers(ConfigForm&) {}

}  // namespace tessary::wizard
