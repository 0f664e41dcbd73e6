// Network settings: address, mask, gateway and BOOTP (page 3), Telnet and Web (page 13), the FTP
// server (page 14) and the SNMP access switch (page 6), between the pages, NetworkRecord and
// Merrion.
#include "app/binding.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "settings/settings_fields.h"

namespace tessary::wizard {

namespace {

using R = NetworkSetup;

// Marks 7 and 8 (the spare bytes) are neither shown nor compared.
constexpr FieldBinding<R> kNetworkFields[] = {
    {{0, Way::kText, "IPText", kSingle, "lstNetwork", 0, "System IP address"}, &R::SystemIP},
    {{1, Way::kText, "MaskText", kSingle, "lstNetwork", 1, "Subnet Mask"}, &R::SubnetMask},
    {{2, Way::kText, "GatewayText", kSingle, "lstNetwork", 2, "Default Gateway"}, &R::DefaultGateway},
    {{3, Way::kSwitch, "BootpCheck", kSingle, "lstNetwork", 3, "BOOTP Protocol"}, nullptr, &R::BootpEnabled},
    {{4, Way::kSwitch, "SNMPCheck", kSingle, "lstSnmp", 0, "SNMP Access"}, nullptr, &R::SnmpAccessEnabled},
    {{5, Way::kSwitch, "TelnetCheck", kSingle, "lstNetwork", 10, "Telnet Access"}, nullptr,
     &R::TelnetAccessEnabled},
    {{6, Way::kSwitch, "HttpActive", kSingle, "lstNetwork", 12, "HTTP Access"}, nullptr, &R::WebAccessEnabled},
    {{9, Way::kText, "TelnetPortText", kSingle, "lstNetwork", 11, "Telnet Port"}, &R::TelnetPort},
    {{10, Way::kText, "HttpPort", kSingle, "lstNetwork", 13, "HTTP Port"}, &R::WebPort},
    {{11, Way::kSwitch, "FtpServerActive", kSingle, "lstNetwork", 8, "FTP Server Access"}, nullptr,
     &R::FtpServerAccessEnabled},
    {{12, Way::kText, "FtpServerPort", kSingle, "lstNetwork", 9, "FTP Server Port"}, &R::FtpServerPort},
};

// Enable pattern placed in the record before any fetch. Marked then tests each binding row's mark
// against whatever Enable holds when the rows are shown.
constexpr const char* kNetworkRequest = "XXXXXXXOOXXXXE";
constexpr const char* kExpressEnable = "XXXXOOOOOOOOOE";
// Must equal the mark of the HttpPort row in kNetworkFields (10); if one changes, the other must
// change with it.
constexpr int kWebPortMark = 10;
constexpr const char* kNoApplicationFirmware =
    "There is no Application Firmware Module installed on this Card.\r\n"
    "Please click Back twice and select 'Upgrade Firmware' from the Custom Installation screen.";

// Prepares the records for the network structure. GetNetworkSettings calls it again after the card
// fetch, and SetExpressSettings calls it before overwriting Enable.
void AllocateNetwork(ConfigForm& f) {
  std::string name = "Network";
  AllocateStructureMemory(f.records, name);
}

}  // namespace

// With fromCard, it stores the request record, has the card fetch, then lets the card's enable
// call replace kNetworkRequest in record.Enable. It then reads the setup and shows each marked
// row. It returns 1 at the first failure, and rows already shown stay shown and selected.
int GetNetworkSettings(ConfigForm& f, bool fromCard) {
  NetworkSetup& record = f.records.NetworkRecord;
  AllocateNetwork(f);
  record.Instance = 0;
  record.Enable = kNetworkRequest;
  if (fromCard) {
    if (Failed(CallWithRecord(record, MERRION(ZNIKSetNetworkSetup)))) return 1;
    if (Failed(MERRION(ZNIKNetworkGet)("ZNIKNetworkGet"))) return 1;
    AllocateNetwork(f);
    if (Failed(CallWithRecord(record, MERRION(ZNIKGetNetworkEnable)))) return 1;
  }
  if (Failed(CallWithRecord(record, MERRION(ZNIKGetNetworkSetup)))) return 1;
  for (const FieldBinding<R>& row : kNetworkFields) {
    if (!Marked(record.Enable, row.spec.mark)) continue;
    // The value is shown before the Web port check, so an empty port still reaches its box.
    ShowValue(f, row.spec, row.In(record));
    // A card without its application firmware reports no Web port; its item is then not chosen.
    if (row.spec.mark == kWebPortMark && f.Get<forms::TextBox>("HttpPort").text().empty()) {
      // Later rows are neither shown nor selected, and the Web port's list item keeps its earlier
      // state.
      f.app().MsgBox(kNoApplicationFirmware);
      return 1;
    }
    SelectItem(f, row.spec);
  }
  return 0;
}

// Copies the page values into the record and stores it with the card call. Sending is left to
// SendNetworkSettings, so a Set followed by a failed Send leaves the stored record unsent.
int SetNetworkSettings(ConfigForm& f) {
  NetworkSetup& record = f.records.NetworkRecord;
  TakeAll(f, kNetworkFields, record);
  // Zeroed on every Set so these unshown bytes never carry stale values.
  record.Spare7 = 0;
  record.Spare8 = 0;
  record.Instance = 0;
  return Failed(CallWithRecord(record, MERRION(ZNIKSetNetworkSetup))) ? 1 : 0;
}

int SendNetworkSettings(ConfigForm&) { return Failed(MERRION(ZNIKNetworkSend)("ZNIKNetworkSend")) ? 1 : 0; }

// Reads the record the card fetched last, so the caller's ZNIKNetworkGet must come first. Any
// difference among marked rows gives 1.
int ConfirmNetworkSettings(ConfigForm& f) {
  NetworkSetup& record = f.records.NetworkRecord;
  if (Failed(CallWithRecord(record, MERRION(ZNIKGetNetworkSetup)))) return 1;
  return CompareMarked(f, kNetworkFields, record) ? 1 : 0;
}

// Makes no card call and always returns 0. It only prepares the record and sets the enable pattern
// for express mode.
int SetExpressSettings(ConfigForm& f) {
  AllocateNetwork(f);
  f.records.NetworkRecord.Enable = kExpressEnable;
  return 0;
}

}  // namespace tessary::wizard
