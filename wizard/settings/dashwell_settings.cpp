// Environmental monitor settings: the four contacts (page 10) and the two probes' thresholds and
// traps (page 11), between the pages, the two Dashwell records and Merrion.
#include "app/binding.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "settings/settings_fields.h"

namespace tessary::wizard {

namespace {

using C = DashwellContact;
using P = DashwellProbe;

// These are the contact rows, marks 0-7. Name rows bind their member in the second slot, while
// zone rows leave it null and bind the third. List items interleave name and zone per contact
// (0-7), whereas the marks put all four names before all four zones.
constexpr FieldBinding<C> kContactFields[] = {
    {{0, Way::kText, "ContactName", 1, "lstDashwell", 0, "Environment Contact 1 Name"}, &C::Contact1Name},
    {{1, Way::kText, "ContactName", 2, "lstDashwell", 2, "Environment Contact 2 Name"}, &C::Contact2Name},
    {{2, Way::kText, "ContactName", 3, "lstDashwell", 4, "Environment Contact 3 Name"}, &C::Contact3Name},
    {{3, Way::kText, "ContactName", 4, "lstDashwell", 6, "Environment Contact 4 Name"}, &C::Contact4Name},
    {{4, Way::kZone, "ContactZone", 1, "lstDashwell", 1, "Environment Contact 1 Zone"}, nullptr, &C::Contact1ZoneTrap},
    {{5, Way::kZone, "ContactZone", 2, "lstDashwell", 3, "Environment Contact 2 Zone"}, nullptr, &C::Contact2ZoneTrap},
    {{6, Way::kZone, "ContactZone", 3, "lstDashwell", 5, "Environment Contact 3 Zone"}, nullptr, &C::Contact3ZoneTrap},
    {{7, Way::kZone, "ContactZone", 4, "lstDashwell", 7, "Environment Contact 4 Zone"}, nullptr, &C::Contact4ZoneTrap},
};

// The two macros fill the rows that share way, single-element control and list, so only the mark,
// control, item, label and member vary.
#define THRESHOLD(mark, control, item, label, field) \
  {{mark, Way::kThreshold, control, kSingle, "lstDashwell", item, label}, nullptr, &P::field}
#define TRAP(mark, control, item, label, field) \
  {{mark, Way::kSwitch, control, kSingle, "lstDashwell", item, label}, nullptr, &P::field}

// In mark order: probe 1 and probe 2 alternate field by field.
constexpr FieldBinding<P> kProbeFields[] = {
    THRESHOLD(0, "Probe1HiTmpVal", 8, "Environment Probe 1 High Temperature Threshold", Probe1HighTempThreshold),
    THRESHOLD(1, "Probe2HiTmpVal", 16, "Environment Probe 2 High Temperature Threshold", Probe2HighTempThreshold),
    THRESHOLD(2, "Probe1LoTmpVal", 10, "Environment Probe 1 Low Temperature Threshold", Probe1LowTempThreshold),
    THRESHOLD(3, "Probe2LoTmpVal", 18, "Environment Probe 2 Low Temperature Threshold", Probe2LowTempThreshold),
    THRESHOLD(4, "Probe1HiHumVal", 12, "Environment Probe 1 High Humidity Threshold", Probe1HighHumidityThreshold),
    THRESHOLD(5, "Probe2HiHumVal", 20, "Environment Probe 2 High Humidity Threshold", Probe2HighHumidityThreshold),
    THRESHOLD(6, "Probe1LoHumVal", 14, "Environment Probe 1 Low Humidity Threshold", Probe1LowHumidityThreshold),
    THRESHOLD(7, "Probe2LoHumVal", 22, "Environment Probe 2 Low Humidity Threshold", Probe2LowHumidityThreshold),
    TRAP(8, "Probe1HiTmpTrap", 9, "Environment Probe 1 High Temperature Trap Enable", Probe1HighTempTrap),
    TRAP(9, "Probe2HiTmpTrap", 17, "Environment Probe 2 High Temperature Trap Enable", Probe2HighTempTrap),
    TRAP(10, "Probe1LoTmpTrap", 11, "Environment Probe 1 Low Temperature Trap Enable", Probe1LowTempTrap),
    TRAP(11, "Probe2LoTmpTrap", 19, "Environment Probe 2 Low Temperature Trap Enable", Probe2LowTempTrap),
    TRAP(12, "Probe1HiHumTrap", 13, "Environment Probe 1 High Humidity Trap Enable", Probe1HighHumidityTrap),
    TRAP(13, "Probe2HiHumTrap", 21, "Environment Probe 2 High Humidity Trap Enable", Probe2HighHumidityTrap),
    TRAP(14, "Probe1LoHumTrap", 15, "Environment Probe 1 Low Humidity Trap Enable", Probe1LowHumidityTrap),
    TRAP(15, "Probe2LoHumTrap", 23, "Environment Probe 2 Low Humidity Trap Enable", Probe2LowHumidityTrap),
};

#undef THRESHOLD
#undef TRAP

// The page fills probe by probe: its four thresholds, then its four traps (rows of kProbeFields).
constexpr int kProbeFillOrder[] = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15};

// These Enable strings carry one character per mark, eight for the contact rows and sixteen for
// the probe rows, followed by a final E.
constexpr const char* kContactRequest = "XXXXXXXXE";
constexpr const char* kProbeRequest = "XXXXXXXXXXXXXXXXE";

void AllocateDashwell(ConfigForm& f) {
  std::string name = "Dashwell";
  AllocateStructureMemory(f.records, name);
}

}  // namespace

// Fills pages 10 and 11 from the records, returning 1 at the first failing Merrion call and 0
// otherwise. With fromCard, the request strings are first set on the card, the card is read, the
// records are allocated again and their Enable strings are read back, so the filtering below uses
// the Enable strings those calls leave. Without fromCard, the records are read as they stand.
int GetDashwellSettings(ConfigForm& f, bool fromCard) {
  DashwellContact& contact = f.records.DashwellContactRecord;
  DashwellProbe& probe = f.records.DashwellProbeRecord;
  AllocateDashwell(f);
  // Both records use instance 0, and their Enable strings are set to the full request before
  // anything is set or read.
  contact.Instance = probe.Instance = 0;
  contact.Enable = kContactRequest;
  probe.Enable = kProbeRequest;
  if (fromCard) {
    if (Failed(CallWithRecord(contact, MERRION(ZNIKSetDashwellContact)))) return 1;
    if (Failed(CallWithRecord(probe, MERRION(ZNIKSetDashwellProbe)))) return 1;
    if (Failed(MERRION(ZNIKDashwellGet)("ZNIKDashwellGet"))) return 1;
    AllocateDashwell(f);
    if (Failed(CallWithRecord(contact, MERRION(ZNIKGetDashwellContactEnable)))) return 1;
    if (Failed(CallWithRecord(probe, MERRION(ZNIKGetDashwellProbeEnable)))) return 1;
  }
  if (Failed(CallWithRecord(contact, MERRION(ZNIKGetDashwellContact)))) return 1;
  // Contacts fill in mark order. Probes below use kProbeFillOrder instead, showing probe 1's eight
  // rows and then probe 2's, and only the rows whose mark probe.Enable marks.
  ShowMarked(f, kContactFields, contact);
  if (Failed(CallWithRecord(probe, MERRION(ZNIKGetDashwellProbe)))) return 1;
  for (int row : kProbeFillOrder) {
    const FieldBinding<P>& binding = kProbeFields[row];
    if (Marked(probe.Enable, binding.spec.mark)) ShowField(f, binding.spec, binding.In(probe));
  }
  return 0;
}

// Reads pages 10 and 11 into the records and hands both to Merrion, contact first. Returns 1 when
// the probe take or either call fails.
int SetDashwellSettings(ConfigForm& f) {
  DashwellContact& contact = f.records.DashwellContactRecord;
  DashwellProbe& probe = f.records.DashwellProbeRecord;
  contact.Instance = probe.Instance = 0;
  TakeAll(f, kContactFields, contact);
  // A threshold that is not a whole number 0-255 cannot become a byte: nothing is handed over.
  if (!TakeAll(f, kProbeFields, probe)) return 1;
  // Neither record is handed over until both are taken, so a bad threshold leaves the card's
  // contact record untouched as well.
  if (Failed(CallWithRecord(contact, MERRION(ZNIKSetDashwellContact)))) return 1;
  if (Failed(CallWithRecord(probe, MERRION(ZNIKSetDashwellProbe)))) return 1;
  return 0;
}

// Returns 1 when the send call fails, else 0; the form is not used.
int SendDashwellSettings(ConfigForm&) { return Failed(MERRION(ZNIKDashwellSend)("ZNIKDashwellSend")) ? 1 : 0; }

// Reads both records again and compares them with the pages. Returns 1 when a read fails or any
// marked field differs, so the result does not tell which of these happened.
int ConfirmDashwellSettings(ConfigForm& f) {
  DashwellContact& contact = f.records.DashwellContactRecord;
  DashwellProbe& probe = f.records.DashwellProbeRecord;
  if (Failed(CallWithRecord(contact, MERRION(ZNIKGetDashwellContact)))) return 1;
  bool differs = CompareMarked(f, kContactFields, contact);
  if (Failed(CallWithRecord(probe, MERRION(ZNIKGetDashwellProbe)))) return 1;
  // The compare comes first so that the probe fields are still compared when a contact already
  // differs; writing differs || CompareMarked(...) would skip it.
  differs = CompareMarked(f, kProbeFields, probe) || differs;
  return differs ? 1 : 0;
}

}  // namespace tessary::wizard
