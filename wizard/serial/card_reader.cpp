// GetSettings: reads a card's settings into the pages over the serial line, each step reported on
// page 4 by its row label and then "OK" or a failure word beside it.
#include "serial/card_reader.h"

#include <cctype>

#include "forms/config_form.h"
#include "forms/procedures.h"
#include "serial/step_labels.h"

namespace tessary::wizard {

namespace {

using namespace step_labels;

// The settings kinds, read strictly in this order; the first failure ends the read.
struct KindRow {
  int row, ok, failed;
  int (*get)(ConfigForm&, bool fromCard);
  bool environment;  // skipped on a card without environmental records
};
const KindRow kKindRows[] = {
    {2, 9, 15, GetNetworkSettings, false},
    {3, 10, 16, GetSystemSettings, false},
    {4, 11, 17, GetSnmpSettings, false},
    {5, 12, 18, GetDashwellSettings, true},
};

// Steps after the login; packet mode is ended by the caller whatever they return.
int ReadLoggedIn(ConfigForm& f) {
  ShowRow(f, kFactoryRow);
  std::string first, second, third;
  const int read = ReadManufactureRecord(f);
  const int versions = GetCardVersionStrings(f, first, second, third);
  if (read != 0 || versions != 0) {
    Show(f, kFactoryFailed);
    return 1;
  }
  const bool skip_environment = SkipsEnvironmentRecords(first);
  Show(f, kFactoryOk);
  for (const KindRow& kind : kKindRows) {
    ShowRow(f, kind.row);
    if (kind.environment && skip_environment) {
      Show(f, kEnvironmentNotApplicable);
      continue;
    }
    if (kind.get(f, true) != 0) {
      Show(f, kind.failed);
      return 1;
    }
    Show(f, kind.ok);
  }
  return 0;
}

}  // namespace

bool SkipsEnvironmentRecords(const std::string& version_text) {
  for (size_t i = 0; i + 2 < version_text.size(); ++i) {
    if (version_text[i] == 'm' && version_text[i + 1] == 's' &&
        std::isdigit(static_cast<unsigned char>(version_text[i + 2]))) {
      return true;
    }
  }
  return false;
}

int GetSettings(ConfigForm& f) {
  int result = 0;
  ShowRow(f, kConnectRow);
  if (FindComPort(f) != 0) {
    Show(f, kConnectFailed);
    result = 1;
  } else {
    Show(f, kConnectOk);
    ShowRow(f, kLoginRow);
    if (LoginPacketMode(f) != 0) {
      Show(f, kLoginFailed);
      result = 1;
    } else {
      Show(f, kLoginOk);
      result = ReadLoggedIn(f);
      EndPacketMode(f);
    }
  }
  CloseComPort(f);
  return result;
}

}  // namespace tessary::wizard
