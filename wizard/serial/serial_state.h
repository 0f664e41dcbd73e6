// State of the serial session: the port that answered, the record of the two manufacture reads and
// the card's version texts they kept.
#pragma once

#include <string>

#include "records/records.h"

namespace tessary::wizard {

struct SerialState {
  std::string PortName;  // port of the last successful search; the baud rate found is not kept
  ManufactureSetup CardManufactureRecord;
  std::string CardVersionText0, CardVersionText1;
};

}  // namespace tessary::wizard
