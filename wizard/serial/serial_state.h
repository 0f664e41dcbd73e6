// State of the serial session: the port that answered and the card's version texts.
#pragma once

#include <string>

namespace tessary::wizard {

struct SerialState {
  std::string PortName;
  std::string CardVersionText0, CardVersionText1;
};

}  // namespace tessary::wizard
