// The comparison table (differences found when a card's settings are read back after a send), the
// error table (refused send marks), and the transmission report built from the first.
#include "validation/tables.h"

#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

namespace {

// Record text fields arrive padded with NUL characters: a value ends at the first one.
std::string UpToNul(const std::string& value) { return value.substr(0, value.find('\0')); }

}  // namespace

void ClearTables(ConfigForm& f) {
  ValidationState& v = f.validation;
  for (int i = 0; i < v.CompareCount; ++i) {
    v.CompareName[i].clear();
    v.CompareSent[i].clear();
    v.CompareCard[i].clear();
  }
  for (int i = 0; i < v.ErrorCount; ++i) {
    v.ErrorField[i].clear();
    v.ErrorValue[i].clear();
    v.ErrorDefault[i].clear();
  }
  v.CompareCount = 0;
  v.ErrorCount = 0;
}

void AddCompareEntry(ConfigForm& f, const std::string& name, const std::string& sent, const std::string& card) {
  ValidationState& v = f.validation;
  if (v.CompareCount < 0 || v.CompareCount >= kTableEntries) return;
  v.CompareName[v.CompareCount] = name;
  v.CompareSent[v.CompareCount] = UpToNul(sent);
  v.CompareCard[v.CompareCount] = UpToNul(card);
  ++v.CompareCount;
}

void AddErrorEntry(ConfigForm& f, const std::string& field, const std::string& value,
                   const std::string& default_value) {
  ValidationState& v = f.validation;
  if (v.ErrorCount < 0 || v.ErrorCount >= kTableEntries) return;
  v.ErrorField[v.ErrorCount] = field;
  v.ErrorValue[v.ErrorCount] = value;
  v.ErrorDefault[v.ErrorCount] = default_value;
  ++v.ErrorCount;
}

std::string CompareReport(const ConfigForm& f) {
  static const std::string kCrLf = "\r\n";
  const std::string rule(62, '-');
  const ValidationState& v = f.validation;
  std::string report = rule + kCrLf + "\tTRANSMITTED CONFIGURATION SETTINGS: " + kCrLf + rule + kCrLf;
  for (int i = 0; i < v.CompareCount && i < kTableEntries; ++i) {
    report += v.CompareName[i] + kCrLf;
    report += "\tTransmitted value: " + v.CompareSent[i] + kCrLf;
    report += "\tManagement Card value: " + v.CompareCard[i] + kCrLf + kCrLf;
  }
  report += kCrLf + "Errors:  " + std::to_string(v.CompareCount);
  return report;
}

}  // namespace tessary::wizard
