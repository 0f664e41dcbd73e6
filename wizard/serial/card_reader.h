// Reading a card's settings into the pages, and the version test that decides whether the card has
// environmental records at all.
#pragma once

#include <string>

namespace tessary::wizard {

// True when the version text holds the letters "ms" directly followed by a decimal digit, anywhere
// (case-sensitive): such a card has no environmental monitor records to exchange.
bool SkipsEnvironmentRecords(const std::string& version_text);

}  // namespace tessary::wizard
