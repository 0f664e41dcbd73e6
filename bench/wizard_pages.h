// Steps through the wizard's pages that the wizard benchmarks share.
#pragma once

#include <string>

#include "forms/config_form.h"
#include "tessary/forms.h"

namespace tessary::bench {

// Clicks Next; "" when the wizard reached `page`, else what went wrong.
inline std::string NextTo(wizard::ConfigForm& f, int page) {
  forms::person::Click(f.Get<forms::CommandButton>("NextButton"));
  if (f.state.CurrentPage == page) return "";
  return "Next reached page " + std::to_string(f.state.CurrentPage) + ", not " + std::to_string(page);
}

// Welcome, Installation Options (Express), configuration type "Locally", the network page, the
// serial page; "" when the serial page was reached.
inline std::string ExpressToSerialPage(wizard::ConfigForm& f) {
  for (int page : {21, 24, 3})
    if (std::string error = NextTo(f, page); !error.empty()) return error;
  forms::person::Type(f.Get<forms::TextBox>("IPText"), "10.20.30.40");
  forms::person::Type(f.Get<forms::TextBox>("MaskText"), "255.255.255.0");
  forms::person::Type(f.Get<forms::TextBox>("GatewayText"), "10.20.30.1");
  return NextTo(f, 17);
}

}  // namespace tessary::bench
