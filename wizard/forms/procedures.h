// The main form's procedures that one group of handlers offers the others. Each group defines its
// own in its folder; this header is the one list every group reads, so that a page's Next, a
// transmission or a file load can call a check, a settings move or a summary it does not own.
// Handlers of controls (toggles, option clicks, list clicks) are not listed: others run them with
// Control::Raise(Event::kClick), as the forms runtime would.
#pragma once

#include <functional>
#include <string>

namespace tessary::wizard {

class ConfigForm;

// --- Value checks, field checks, tables and page checks (validation/) ---
int CheckTime(ConfigForm& f, const std::string& time);  // 0 valid (and SysTime normalised), else 1
int CheckDate(ConfigForm& f, const std::string& date);  // 0 valid (and FullDate normalised), else 1
int CheckIpAddress(std::string address);                // 0 valid, else 1; works on its own copy
bool Check_AddressZero(std::string address);
int IsEmptyText(const std::string& text);
int isNum(const std::string& text);
int Check_Error(ConfigForm& f, int SubTypeNumber, std::string& Value, bool DisplayError, bool AddTable,
                const std::string& SubTypeName, const std::string& DefaultValue, int arrayposition = -1);
void DisplayErrorMsgBox(ConfigForm& f, const std::string& Field, const std::string& CurValue,
                        const std::string& DefaultValue);
void DisplayErrorPorts(ConfigForm& f, const std::string& Field, const std::string& CurValue,
                       const std::string& DefaultValue);
void AddCompareEntry(ConfigForm& f, const std::string& name, const std::string& sent, const std::string& card);
void ClearTables(ConfigForm& f);
std::string CompareReport(const ConfigForm& f);
int Check_TCPIP(ConfigForm& f);
int Check_Http(ConfigForm& f);
int Check_TelnetPort(ConfigForm& f);
int Check_WebPort(ConfigForm& f);
int Check_TftpFtp(ConfigForm& f);
int Check_SnmpSystem(ConfigForm& f);
int Check_System(ConfigForm& f);
int Check_SnmpAccess(ConfigForm& f);
int Check_SnmpReceiver(ConfigForm& f);
int Check_DashwellContact(ConfigForm& f);
int Check_DashwellThreshold(ConfigForm& f);
int Check_FtpSetup(ConfigForm& f);
int CheckAllPages(ConfigForm& f);
void sendUsername_GotFocus(ConfigForm& f, int Index);
void sendPassword_GotFocus(ConfigForm& f, int Index);
void sendPort_GotFocus(ConfigForm& f, int Index);
void AttachFieldHandlers(ConfigForm& f);  // focus handlers of every settings field

// --- Page toggles and option handlers (forms/config_options.cpp) ---
int IsNetworkItemSelected(ConfigForm& f);
void AttachOptionHandlers(ConfigForm& f);

// --- Next and Back (forms/config_navigation.cpp) ---
void NextButton_Click(ConfigForm& f);
void BackButton_Click(ConfigForm& f);
void AttachNavigation(ConfigForm& f);

// --- Settings between pages, records and Merrion (settings/) ---
int SetNetworkSettings(ConfigForm& f);
int SetSystemSettings(ConfigForm& f);
int SetSnmpSettings(ConfigForm& f);
int SetDashwellSettings(ConfigForm& f);
int GetNetworkSettings(ConfigForm& f, bool fromCard);
int GetSystemSettings(ConfigForm& f, bool fromCard);
int GetSnmpSettings(ConfigForm& f, bool fromCard);
int GetDashwellSettings(ConfigForm& f, bool fromCard);
int SendNetworkSettings(ConfigForm& f);
int SendSystemSettings(ConfigForm& f);
int SendSnmpSettings(ConfigForm& f);
int SendDashwellSettings(ConfigForm& f);
int ConfirmNetworkSettings(ConfigForm& f);
int ConfirmSystemSettings(ConfigForm& f);
int ConfirmSnmpSettings(ConfigForm& f);
int ConfirmDashwellSettings(ConfigForm& f);
void SetTempSettings(ConfigForm& f);
int SetAllSettings(ConfigForm& f);
int SetExpressSettings(ConfigForm& f);
// Places the summary table's value of field 1 to 82 on its page and checks it; nothing calls it.
int SetFieldValue(ConfigForm& f, int field, int SubTypeNumber, const std::string& DefaultValue,
                  const std::string& SubTypeName);

// --- The serial session and reading a card (serial/) ---
int OpenSavedComPort(ConfigForm& f);
int FindComPort(ConfigForm& f);
int CloseComPort(ConfigForm& f);
int GetCardVersionStrings(ConfigForm& f, std::string& first, std::string& second, std::string& third);
int LoginPacketMode(ConfigForm& f);
int EndPacketMode(ConfigForm& f);
int ResetCard(ConfigForm& f);
int ReadManufactureRecord(ConfigForm& f);
int GetSettings(ConfigForm& f);
// Reads the card's version texts through the saved port, shown on page 4; nothing calls it.
int GetFirmwareVersion(ConfigForm& f);

// --- Configuration files, summary and printing (files/) ---
void openDefaults(ConfigForm& f);
void OpenConfigFile(ConfigForm& f);
void readIniFile(ConfigForm& f, const std::string& path);
void ShowSummary(ConfigForm& f);
void ShowFileTransferInfo(ConfigForm& f);
void saveBinaryFile(ConfigForm& f, std::string& Filename);
void SaveButton_Click(ConfigForm& f);
// "Yes" to "Save the current settings?": the summary rebuilt from the pages and saved. True only
// when both files were written; a cancelled, refused or failed save gives false.
bool SaveAfterOffer(ConfigForm& f);
void AttachFileHandlers(ConfigForm& f);

// --- Finish and the transmission window (forms/config_finish.cpp, forms/progress_form.*) ---
void FinishButton_Click(ConfigForm& f);
void AttachFinish(ConfigForm& f);
// Opens "http://" + address without waiting for the opener: `then` runs on the loop once it has
// reported, with true when the browser opened (else after the notice that none could be found).
// The answer belongs to the request: it is dropped, notice and `then` alike, when the main window
// has been closed since, or when `current` (if given) says the request no longer stands.
void WebStartup(ConfigForm& f, const std::string& address, std::function<void(bool opened)> then = {},
                std::function<bool()> current = {});

// --- BOOTP discovery and answers (network/bootp_*, forms/bootp_config_form.*) ---
void InitBootpTable(ConfigForm& f);
void SetOfferFlags(ConfigForm& f, bool value);
void Description_Change(ConfigForm& f, int Index);
void EnableBootpList(ConfigForm& f, bool value);
void EnableBootpDescription(ConfigForm& f, bool value);
int SendBootpReplyToCard(ConfigForm& f, int row, std::string& log);
void FinishBootpPage(ConfigForm& f);  // Finish on page 26
void AttachBootpHandlers(ConfigForm& f);

// --- Remote transfer, address lists and firmware (network/transfer_*, forms/attention_form.*) ---
int FtpPutFile(ConfigForm& f, const std::string& address, const std::string& fileName);
void TransferToCardList(ConfigForm& f);
int OpenFtpInfo(ConfigForm& f, const std::string& Filename);
void SetMultipleIpNetworkEnables(ConfigForm& f);
void FinishTransferPage(ConfigForm& f);  // Finish (Apply) on page 18
void AttachRemoteHandlers(ConfigForm& f);

}  // namespace tessary::wizard
