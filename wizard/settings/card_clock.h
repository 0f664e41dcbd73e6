// The comparison of the card's date and time with the page's after a transmission. The card's
// clock runs on while the settings travel, so a time a little off either way is no difference; a
// time that passed midnight meanwhile carries the date over to the neighbouring day.
#pragma once

#include <optional>
#include <string>

namespace tessary::wizard {

// Seconds from a page time to a card time within which the two count as the same.
inline constexpr int kClockAllowanceSeconds = 2;

// Seconds since midnight of an "hh:mm:ss" text (two digits each, a time of day); none for
// anything else.
std::optional<int> SecondsOfDay(const std::string& text);

// True when the card's time (its first eight characters) differs from the page's by more than the
// allowance, the shorter way round the clock in either direction, or when either is not a time.
bool TimeDiffers(const std::string& page_time, const std::string& card_time);

// True when the card's date matches the page's (letter case ignored), or is the next (previous)
// day while the card's time lies just past (before) midnight from the page's time.
bool DateMatches(const std::string& page_date, const std::string& card_date, const std::string& page_time,
                 const std::string& card_time);

}  // namespace tessary::wizard
