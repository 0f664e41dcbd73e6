// The adapter: finds the port and rate a card answers on, opens and closes that port, makes the
// card reboot and reads its manufacture record for the version texts.
#include <iterator>

#include "app/binding.h"
#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

namespace {

// Tried in this order: every rate on a port before the next port.
constexpr const char* kPorts[] = {"COM1", "COM2", "COM3", "COM4"};
constexpr const char* kBaudRates[] = {"2400", "9600", "19200", "38400"};

// A later open of the remembered port runs at this rate, whatever rate the search found.
constexpr const char* kSavedPortBaud = "2400";

// The two manufacture reads: instance 0 whole, then instance 1 for its version text only.
struct ManufactureRead {
  unsigned char instance;
  const char* enable;
  std::string SerialState::*version;
};
const ManufactureRead kManufactureReads[] = {
    {0, "XXXXXXXXE", &SerialState::CardVersionText0},
    {1, "OOOOOOOXE", &SerialState::CardVersionText1},
};

// Nine end marks: the instance carries nothing, so nothing of it is sent or saved.
constexpr const char* kManufactureEmpty = "EEEEEEEEE";

// Every text of the record, Enable included, becomes 256 NUL characters, so a reply fills a
// buffer of the library's full size whatever an earlier read left.
void ClearTexts(ManufactureSetup& record) {
  for (std::string* text : {&record.Enable, &record.Text0, &record.Text1, &record.Text2, &record.Text3,
                            &record.Text4, &record.VersionText}) {
    text->assign(kTextBufferSize, '\0');
  }
}

int ReadInstance(ManufactureSetup& record, const ManufactureRead& read) {
  ClearTexts(record);
  record.Instance = read.instance;
  record.Enable = read.enable;
  if (CallWithRecord(record, MERRION(ZNIKSetManufactureSetup)) == 1) return 1;
  if (MERRION(ZNIKManufactureGet)("ZNIKManufactureGet") == 1) return 1;
  if (CallWithRecord(record, MERRION(ZNIKGetManufactureSetup)) == 1) return 1;
  return 0;
}

// The reads leave both instances marked in Merrion's store; emptied again, neither reaches the
// card with later settings nor a saved configuration file.
void EmptyManufactureInstances() {
  for (const ManufactureRead& read : kManufactureReads) {
    ManufactureSetup empty;
    empty.Instance = read.instance;
    empty.Enable = kManufactureEmpty;
    CallWithRecord(empty, MERRION(ZNIKSetManufactureSetup));
  }
}

}  // namespace

int OpenSavedComPort(ConfigForm& f) {
  return MERRION(ZNIKInitializeComport)(f.serial.PortName.c_str(), kSavedPortBaud) == 1 ? 1 : 0;
}

int FindComPort(ConfigForm& f) {
  for (const char* port : kPorts) {
    for (const char* baud : kBaudRates) {
      // On success the port stays open with the console at its user-name prompt.
      if (MERRION(ZNIKInitializeComport)(port, baud) == 0) {
        f.serial.PortName = port;
        return 0;
      }
      MERRION(ZNIKClose)(port);
    }
  }
  return 1;
}

int CloseComPort(ConfigForm& f) { return MERRION(ZNIKClose)(f.serial.PortName.c_str()) == 1 ? 1 : 0; }

int ResetCard(ConfigForm&) { return MERRION(ZNIKResetAdapter)() == 1 ? 1 : 0; }

int ReadManufactureRecord(ConfigForm& f) {
  int result = 0;
  for (const ManufactureRead& read : kManufactureReads) {
    if (ReadInstance(f.serial.CardManufactureRecord, read) == 1) {
      result = 1;
      break;
    }
    f.serial.*read.version = f.serial.CardManufactureRecord.VersionText;
  }
  EmptyManufactureInstances();
  return result;
}

int GetCardVersionStrings(ConfigForm& f, std::string& first, std::string& second, std::string& third) {
  first = f.serial.CardVersionText1;
  second = f.serial.CardVersionText0;
  third = f.state.VersionLabel;
  return 0;
}

}  // namespace tessary::wizard
