// SNMP settings: access control (page 6), trap receivers (page 7) and the identification (page 8),
// between the pages, the three SNMP records and Merrion.
#include "app/binding.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "settings/settings_fields.h"

namespace tessary::wizard {

namespace {

using M = SnmpMisc;
using A = SnmpAccess;
using T = SnmpTrap;

// Marks 0-2 line up with the three X's of kMiscRequest; the list items are in lstSystem.
constexpr FieldBinding<M> kMiscFields[] = {
    {{0, Way::kText, "sysConText", kSingle, "lstSystem", 9, "System Contact"}, &M::Contact},
    {{1, Way::kText, "sysNameText", kSingle, "lstSystem", 8, "System Name"}, &M::Name},
    {{2, Way::kText, "sysLocText", kSingle, "lstSystem", 10, "System Location"}, &M::Location},
};

// Four access-control rows, each made of a community text, an NMS address text and an access type.
// Marks 0-11 line up with the twelve X's of kAccessRequest. The kAccess rows name acreOption, but
// Options looks up all three option arrays by index.
constexpr FieldBinding<A> kAccessFields[] = {
    {{0, Way::kText, "accnText", 1, "lstSnmp", 1, "Access Control 1 Community Name"}, &A::AccessControl1Community},
    {{1, Way::kText, "accnText", 2, "lstSnmp", 4, "Access Control 2 Community Name"}, &A::AccessControl2Community},
    {{2, Way::kText, "accnText", 3, "lstSnmp", 7, "Access Control 3 Community Name"}, &A::AccessControl3Community},
    {{3, Way::kText, "accnText", 4, "lstSnmp", 10, "Access Control 4 Community Name"}, &A::AccessControl4Community},
    {{4, Way::kText, "acnmsText", 1, "lstSnmp", 2, "Access Control 1 NMS IP Address"}, &A::AccessControl1NMSIP},
    {{5, Way::kText, "acnmsText", 2, "lstSnmp", 5, "Access Control 2 NMS IP Address"}, &A::AccessControl2NMSIP},
    {{6, Way::kText, "acnmsText", 3, "lstSnmp", 8, "Access Control 3 NMS IP Address"}, &A::AccessControl3NMSIP},
    {{7, Way::kText, "acnmsText", 4, "lstSnmp", 11, "Access Control 4 NMS IP Address"}, &A::AccessControl4NMSIP},
    {{8, Way::kAccess, "acreOption", 1, "lstSnmp", 3, "Access Control 1 Access Type"}, nullptr,
     &A::AccessControl1AccessType},
    {{9, Way::kAccess, "acreOption", 2, "lstSnmp", 6, "Access Control 2 Access Type"}, nullptr,
     &A::AccessControl2AccessType},
    {{10, Way::kAccess, "acreOption", 3, "lstSnmp", 9, "Access Control 3 Access Type"}, nullptr,
     &A::AccessControl3AccessType},
    {{11, Way::kAccess, "acreOption", 4, "lstSnmp", 12, "Access Control 4 Access Type"}, nullptr,
     &A::AccessControl4AccessType},
};

// The trap-generation boxes carry TrapReceiverNEnabled and the authentication-trap boxes
// TrapReceiverNAuthTrap, each selecting the list item of its own caption.
constexpr FieldBinding<T> kTrapFields[] = {
    {{0, Way::kText, "tr1cnText", kSingle, "lstSnmp", 13, "Trap Receiver 1 Community Name"}, &T::TrapReceiver1Community},
    {{1, Way::kText, "tr2cnText", kSingle, "lstSnmp", 17, "Trap Receiver 2 Community Name"}, &T::TrapReceiver2Community},
    {{2, Way::kText, "tr3cnText", kSingle, "lstSnmp", 21, "Trap Receiver 3 Community Name"}, &T::TrapReceiver3Community},
    {{3, Way::kText, "tr4cnText", kSingle, "lstSnmp", 25, "Trap Receiver 4 Community Name"}, &T::TrapReceiver4Community},
    {{4, Way::kText, "tr1nmsText", kSingle, "lstSnmp", 14, "Trap Receiver 1 NMS IP Address"}, &T::TrapReceiver1NMSIP},
    {{5, Way::kText, "tr2nmsText", kSingle, "lstSnmp", 18, "Trap Receiver 2 NMS IP Address"}, &T::TrapReceiver2NMSIP},
    {{6, Way::kText, "tr3nmsText", kSingle, "lstSnmp", 22, "Trap Receiver 3 NMS IP Address"}, &T::TrapReceiver3NMSIP},
    {{7, Way::kText, "tr4nmsText", kSingle, "lstSnmp", 26, "Trap Receiver 4 NMS IP Address"}, &T::TrapReceiver4NMSIP},
    {{8, Way::kSwitch, "tr1teCheck", kSingle, "lstSnmp", 15, "Trap Receiver 1 Trap Generation"}, nullptr,
     &T::TrapReceiver1Enabled},
    {{9, Way::kSwitch, "tr2teCheck", kSingle, "lstSnmp", 19, "Trap Receiver 2 Trap Generation"}, nullptr,
     &T::TrapReceiver2Enabled},
    {{10, Way::kSwitch, "tr3teCheck", kSingle, "lstSnmp", 23, "Trap Receiver 3 Trap Generation"}, nullptr,
     &T::TrapReceiver3Enabled},
    {{11, Way::kSwitch, "tr4teCheck", kSingle, "lstSnmp", 27, "Trap Receiver 4 Trap Generation"}, nullptr,
     &T::TrapReceiver4Enabled},
    {{12, Way::kSwitch, "tr1ateCheck", kSingle, "lstSnmp", 16, "Trap Receiver 1 Authentication Traps"}, nullptr,
     &T::TrapReceiver1AuthTrap},
    {{13, Way::kSwitch, "tr2ateCheck", kSingle, "lstSnmp", 20, "Trap Receiver 2 Authentication Traps"}, nullptr,
     &T::TrapReceiver2AuthTrap},
    {{14, Way::kSwitch, "tr3ateCheck", kSingle, "lstSnmp", 24, "Trap Receiver 3 Authentication Traps"}, nullptr,
     &T::TrapReceiver3AuthTrap},
    {{15, Way::kSwitch, "tr4ateCheck", kSingle, "lstSnmp", 28, "Trap Receiver 4 Authentication Traps"}, nullptr,
     &T::TrapReceiver4AuthTrap},
};

// Each request has one X per table row, followed by a final 'E'. Marked accepts only X or x, so
// the 'E' never marks a row.
constexpr const char* kMiscRequest = "XXXE";
constexpr const char* kAccessRequest = "XXXXXXXXXXXXE";
constexpr const char* kTrapRequest = "XXXXXXXXXXXXXXXXE";

// Allocates the SNMP records in f.records; GetSnmpSettings calls it again before the card's
// enables are read back.
void AllocateSnmp(ConfigForm& f) {
  std::string name = "Snmp";
  AllocateStructureMemory(f.records, name);
}

}  // namespace

int GetSnmpSettings(ConfigForm& f, bool fromCard) {
  Records& r = f.records;
  AllocateSnmp(f);
  // All three records use instance 0.
  r.SnmpMiscRecord.Instance = r.SnmpAccessRecord.Instance = r.SnmpTrapRecord.Instance = 0;
  r.SnmpMiscRecord.Enable = kMiscRequest;
  r.SnmpAccessRecord.Enable = kAccessRequest;
  r.SnmpTrapRecord.Enable = kTrapRequest;
  // Reading from the card follows a fixed order. The Set calls hand the library the request
  // enables, ZNIKSnmpGet fetches the card's values, and the Get…Enable calls replace each record's
  // Enable with the card's answer. That answer then decides which rows ShowMarked shows.
  if (fromCard) {
    if (Failed(CallWithRecord(r.SnmpMiscRecord, MERRION(ZNIKSetSnmpMisc)))) return 1;
    if (Failed(CallWithRecord(r.SnmpAccessRecord, MERRION(ZNIKSetSnmpAccess)))) return 1;
    if (Failed(CallWithRecord(r.SnmpTrapRecord, MERRION(ZNIKSetSnmpTrap)))) return 1;
    // Any step that reports 1 ends the read at once with 1, and the page is left unchanged.
    if (Failed(MERRION(ZNIKSnmpGet)("ZNIKSnmpGet"))) return 1;
    AllocateSnmp(f);
    if (Failed(CallWithRecord(r.SnmpMiscRecord, MERRION(ZNIKGetSnmpMiscEnable)))) return 1;
    if (Failed(CallWithRecord(r.SnmpTrapRecord, MERRION(ZNIKGetSnmpTrapEnable)))) return 1;
    if (Failed(CallWithRecord(r.SnmpAccessRecord, MERRION(ZNIKGetSnmpAccessEnable)))) return 1;
  }
  // Without fromCard, the values come from what the library already holds, read with the request
  // enables set above.
  if (Failed(CallWithRecord(r.SnmpMiscRecord, MERRION(ZNIKGetSnmpMisc)))) return 1;
  if (Failed(CallWithRecord(r.SnmpTrapRecord, MERRION(ZNIKGetSnmpTrap)))) return 1;
  if (Failed(CallWithRecord(r.SnmpAccessRecord, MERRION(ZNIKGetSnmpAccess)))) return 1;
  // Only rows marked in each record's Enable are shown; unmarked controls keep their current page
  // values.
  ShowMarked(f, kMiscFields, r.SnmpMiscRecord);
  ShowMarked(f, kAccessFields, r.SnmpAccessRecord);
  ShowMarked(f, kTrapFields, r.SnmpTrapRecord);
  return 0;
}

int SetSnmpSettings(ConfigForm& f) {
  Records& r = f.records;
  r.SnmpMiscRecord.Instance = 0;
  // TakeAll copies every row, marked or not. These tables hold only kText, kAccess and kSwitch
  // rows, so TakeAll cannot report false here.
  TakeAll(f, kMiscFields, r.SnmpMiscRecord);
  // A failure stops before the later records are set, so they keep their previous contents in the
  // library.
  if (Failed(CallWithRecord(r.SnmpMiscRecord, MERRION(ZNIKSetSnmpMisc)))) return 1;
  r.SnmpAccessRecord.Instance = 0;
  TakeAll(f, kAccessFields, r.SnmpAccessRecord);
  if (Failed(CallWithRecord(r.SnmpAccessRecord, MERRION(ZNIKSetSnmpAccess)))) return 1;
  r.SnmpTrapRecord.Instance = 0;
  TakeAll(f, kTrapFields, r.SnmpTrapRecord);
  if (Failed(CallWithRecord(r.SnmpTrapRecord, MERRION(ZNIKSetSnmpTrap)))) return 1;
  return 0;
}

// The function's own name is passed as the library's string argument, as with ZNIKSnmpGet.
int SendSnmpSettings(ConfigForm&) { return Failed(MERRION(ZNIKSnmpSend)("ZNIKSnmpSend")) ? 1 : 0; }

// Returns 1 both for a failed read and for any difference, so a caller cannot tell the two apart
// from the result.
int ConfirmSnmpSettings(ConfigForm& f) {
  Records& r = f.records;
  bool differs = false;
  if (Failed(CallWithRecord(r.SnmpMiscRecord, MERRION(ZNIKGetSnmpMisc)))) return 1;
  // CompareMarked is placed before `|| differs`, so every record is compared and its differences
  // tabled even after an earlier record differed.
  differs = CompareMarked(f, kMiscFields, r.SnmpMiscRecord) || differs;
  if (Failed(CallWithRecord(r.SnmpAccessRecord, MERRION(ZNIKGetSnmpAccess)))) return 1;
  differs = CompareMarked(f, kAccessFields, r.SnmpAccessRecord) || differs;
  if (Failed(CallWithRecord(r.SnmpTrapRecord, MERRION(ZNIKGetSnmpTrap)))) return 1;
  differs = CompareMarked(f, kTrapFields, r.SnmpTrapRecord) || differs;
  return differs ? 1 : 0;
}

}  // namespace tessary::wizard
