// System settings: both accounts, auto logout and authentication (page 9), date and time (page 8),
// the TFTP and FTP client (page 14) and the file name, between the pages, SystemRecord (instance 0
// the administrator with every other system field, instance 1 the device manager) and Merrion.
#include <ctime>

#include "app/binding.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "records/conversions.h"
#include "settings/settings_fields.h"

namespace tessary::wizard {

namespace {

using R = SystemSetup;

// Marks 0-11 line up with kAdministratorRequest. Both phrase rows use element 0 of txtMD5Auth, and
// element 1 belongs to the device manager.
constexpr FieldBinding<R> kAdministratorFields[] = {
    {{0, Way::kTextNoCase, "AdminUsername", kSingle, "lstSystem", 2, "Administrator User Name"}, &R::UserName},
    {{1, Way::kTextNoCase, "AdminPassword", kSingle, "lstSystem", 3, "Administrator Password"}, &R::Password},
    {{2, Way::kLogout, "LogoutTime", kSingle, "lstSystem", 0, "Auto Logout Time"}, nullptr, &R::AutoLogout},
    {{3, Way::kTextNoCase, "TftpAddress", kSingle, "lstNetwork", 4, "TFTP address"}, &R::TftpRemoteIP},
    {{4, Way::kTextNoCase, "FtpAddress", kSingle, "lstNetwork", 5, "FTP Address"}, &R::FtpRemoteIP},
    {{5, Way::kTextNoCase, "FtpUsername", kSingle, "lstNetwork", 6, "FTP User Name"}, &R::FtpRemoteUserName},
    {{6, Way::kTextNoCase, "FtpPassword", kSingle, "lstNetwork", 7, "FTP Password"}, &R::FtpRemotePassword},
    {{7, Way::kDate, "FullDate", kSingle, "lstSystem", 11, "System Date"}, &R::Date},
    {{8, Way::kTime, "SysTime", kSingle, "lstSystem", 12, "System Time"}, &R::Time},
    {{9, Way::kAuth, "chkMD5Auth", kSingle, "lstSystem", 1, "Authentication Type"}, nullptr, &R::Authentication},
    {{10, Way::kTextNoCase, "txtMD5Auth", 0, "lstSystem", 4, "Administrator MD5 Authentication Phrase"},
     &R::AuthPhrase},
    {{11, Way::kTextNoCase, "Filename", kSingle, "lstSystem", 13, "Filename"}, &R::Filename},
};

// The same SystemSetup members are read at instance 1. Marks 0, 1 and 10 are the X's of
// kDeviceManagerRequest.
constexpr FieldBinding<R> kDeviceManagerFields[] = {
    {{0, Way::kTextNoCase, "UserUsername", kSingle, "lstSystem", 5, "Device Manager User Name"}, &R::UserName},
    {{1, Way::kTextNoCase, "UserPassword", kSingle, "lstSystem", 6, "Device Manager Password"}, &R::Password},
    {{10, Way::kTextNoCase, "txtMD5Auth", 1, "lstSystem", 7, "Device Manager MD5 Authentication Phrase"},
     &R::AuthPhrase},
};

constexpr const char* kAdministratorRequest = "XXXXXXXXXXXXE";
// Carries only user name, password and phrase.
constexpr const char* kDeviceManagerRequest = "XXOOOOOOOOXE";
constexpr const char* kDeviceManagerNothing = "OOOOOOOOOOOOE";
// Sent in place of the all-O enable when no device-manager item is selected.
constexpr const char* kDeviceManagerEmpty = "EEEEE";

void AllocateSystem(ConfigForm& f) {
  std::string name = "System";
  AllocateStructureMemory(f.records, name);
}

// Items 5, 6 and 7 of lstSystem are the device manager's user name, password and phrase.
bool ListSelected(ConfigForm& f, int item) { return f.Get<forms::ListBox>("lstSystem").Selected(item); }

// The device manager's marks: user name, password and phrase as selected, nothing else carried.
std::string DeviceManagerEnable(ConfigForm& f) {
  // Builds a 13-character string whose positions 0, 1 and 10 hold the marks of items 5, 6 and 7,
  // with the same length as kDeviceManagerNothing.
  std::string enable = FlagToMark(ListSelected(f, 5) ? kTrue : kFalse) +
                       FlagToMark(ListSelected(f, 6) ? kTrue : kFalse) + "OOOOOOOO" +
                       FlagToMark(ListSelected(f, 7) ? kTrue : kFalse) + "OE";
  return enable == kDeviceManagerNothing ? kDeviceManagerEmpty : enable;
}

// The PC clock as the page shows it.
void StampPageClock(ConfigForm& f) {
  // Uses local time through localtime_r, formatted as HH:MM:SS and MM/DD/YYYY; each result fits
  // the 16-byte buffers.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char time_text[16], date_text[16];
  std::strftime(time_text, sizeof time_text, "%H:%M:%S", &local);
  std::strftime(date_text, sizeof date_text, "%m/%d/%Y", &local);
  f.Get<forms::TextBox>("SysTime").SetText(time_text);
  f.Get<forms::TextBox>("FullDate").SetText(date_text);
}

}  // namespace

int SetSystemSettings(ConfigForm& f) {
  SystemSetup& record = f.records.SystemRecord;
  record.Instance = 0;
  // The administrator's own marks: after a first run the record holds the device manager's.
  record.Enable = f.records.AdministratorEnable;
  // Only the fully checked state counts as using the PC clock.
  const bool pc_clock = f.Get<forms::CheckBox>("setCurDateTime").value() == forms::CheckBox::kChecked;
  record.UsePcClock = pc_clock ? 1 : 0;
  // The clock is stamped before TakeAll, so the record carries the PC's time and date rather than
  // the typed ones.
  if (pc_clock) StampPageClock(f);
  TakeAll(f, kAdministratorFields, record);
  // Normalises the page's date; the record keeps the text as it was read.
  CheckDate(f, f.Get<forms::TextBox>("FullDate").text());
  // A failure here returns before the device manager is sent.
  if (Failed(CallWithRecord(record, MERRION(ZNIKSetSystemSetup)))) return 1;

  // The device manager's marks come from the current list selection, not from any read-back.
  record.Enable = DeviceManagerEnable(f);
  record.Instance = 1;
  // Only UserName, Password and AuthPhrase are overwritten; the record's other members still hold
  // the administrator's values from the first send.
  TakeAll(f, kDeviceManagerFields, record);
  return Failed(CallWithRecord(record, MERRION(ZNIKSetSystemSetup))) ? 1 : 0;
}

int SendSystemSettings(ConfigForm&) { return Failed(MERRION(ZNIKSystemSend)("ZNIKSystemSend")) ? 1 : 0; }

int GetSystemSettings(ConfigForm& f, bool fromCard) {
  SystemSetup& record = f.records.SystemRecord;
  AllocateSystem(f);
  // These enables are used as they stand unless the card supplies its own.
  std::string administrator = kAdministratorRequest;
  std::string device_manager = kDeviceManagerRequest;
  if (fromCard) {
    record.Instance = 0;
    // The two Set calls register the request enables for both instances before ZNIKSystemGet reads
    // the card.
    record.Enable = administrator;
    if (Failed(CallWithRecord(record, MERRION(ZNIKSetSystemSetup)))) return 1;
    record.Instance = 1;
    record.Enable = device_manager;
    if (Failed(CallWithRecord(record, MERRION(ZNIKSetSystemSetup)))) return 1;
    if (Failed(MERRION(ZNIKSystemGet)("ZNIKSystemGet"))) return 1;
    AllocateSystem(f);
    record.Instance = 0;
    if (Failed(CallWithRecord(record, MERRION(ZNIKGetSystemEnable)))) return 1;
    // The record is allocated afresh before each enable read, and each instance's answer is kept
    // before the next allocation.
    administrator = record.Enable;
    AllocateSystem(f);
    record.Instance = 1;
    if (Failed(CallWithRecord(record, MERRION(ZNIKGetSystemEnable)))) return 1;
    device_manager = record.Enable;
  }
  AllocateSystem(f);
  record.Instance = 0;
  record.Enable = administrator;
  // Kept so that SetSystemSettings can restore the administrator's marks after the record has held
  // the device manager's.
  f.records.AdministratorEnable = administrator;
  if (Failed(CallWithRecord(record, MERRION(ZNIKGetSystemSetup)))) return 1;
  ShowMarked(f, kAdministratorFields, record);

  AllocateSystem(f);
  record.Instance = 1;
  // The device manager's rows are read only after the administrator's have been shown.
  record.Enable = device_manager;
  if (Failed(CallWithRecord(record, MERRION(ZNIKGetSystemSetup)))) return 1;
  ShowMarked(f, kDeviceManagerFields, record);
  return 0;
}

int ConfirmSystemSettings(ConfigForm& f) {
  SystemSetup& record = f.records.SystemRecord;
  // Saves whatever Enable holds on entry, which after SetSystemSettings is the device manager's
  // marks. It is saved before AllocateSystem and before the administrator read-back.
  const std::string device_manager = record.Enable;
  AllocateSystem(f);
  record.Instance = 0;
  SetSubpacketEnables(f.records, f.Get<forms::ListBox>("lstNetwork"), f.Get<forms::ListBox>("lstSystem"),
                      f.Get<forms::ListBox>("lstSnmp"), f.Get<forms::ListBox>("lstDashwell"));
  if (Failed(CallWithRecord(record, MERRION(ZNIKGetSystemSetup)))) return 1;
  // The card's own time text is passed so that the System Date comparison can account for the
  // card's clock.
  bool differs = CompareMarked(f, kAdministratorFields, record, record.Time);

  AllocateSystem(f);
  record.Enable = device_manager;
  record.Instance = 1;
  if (Failed(CallWithRecord(record, MERRION(ZNIKGetSystemSetup)))) return 1;
  // Compared before `|| differs`, so device-manager differences are tabled even when the
  // administrator already differed.
  differs = CompareMarked(f, kDeviceManagerFields, record) || differs;
  return differs ? 1 : 0;
}

}  // namespace tessary::wizard
