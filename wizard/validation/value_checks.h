// Helpers behind the value checks that the group's other files share: digit tests, a saturating
// number conversion, the calendar and clock readers, and the rule for text that travels in a record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessary::wizard {

// A record's text field carries at most 254 bytes of the 8-bit (Latin-1) text the forms hold.
inline constexpr size_t kMaxFieldBytes = 254;

// Character codes 48 to 57 only: no blanks, signs or other digits.
bool IsDigitCode(char c);
// True for a non-empty text of digits only.
bool AllDigits(std::string_view text);
// The value of a digit string, saturated at UINT32_MAX so that a long string is out of every range
// instead of wrapping into one. The text must hold digits only.
uint32_t DigitsValue(std::string_view digits);
// A text of digits only whose value fits a byte, leading zeros allowed ("000000050" is 50), as
// that byte; nothing for any other text. The checks of thresholds and their conversion agree on it.
std::optional<unsigned char> ByteValue(std::string_view text);
// The digits at the start of the text as a number (0 when none), saturated like DigitsValue.
uint32_t LeadingNumber(std::string_view text);

// True when the text may stand in a record's text field: at most kMaxFieldBytes bytes and no control
// character (C0, DEL or C1), so no line break either. Characters that the .ini grammar refuses but
// the card accepts are allowed.
bool IsFieldText(std::string_view text);
// True for a character a person may type into such a field. Backspace and Enter pass, since they
// edit the box or press the default button rather than entering the text.
bool IsFieldKey(int ascii);

// A time of day as "hh:mm:ss" (24-hour): "h:mm" or "h:mm:ss" with one or two digits for each part,
// hours 0 to 23, minutes and seconds 0 to 59; nothing else is read as a time.
std::optional<std::string> ReadTimeOfDay(std::string_view text);
// A calendar date as "mm/dd/yyyy": month, day and year separated by "/" (after the "." and "-"
// replacements of CheckDate), month first, one or two digits for month and day, a year of four
// digits or of one or two (0 to 29 in this century, 30 to 99 in the last). The day must exist in
// that month and year. The year range is CheckDate's business.
std::optional<std::string> ReadCalendarDate(std::string_view text);

// CheckDate's verdict without the form: the normalised date, or nothing when it is refused.
std::optional<std::string> NormalisedDate(const std::string& text);
// CheckTime's verdict without the form.
std::optional<std::string> NormalisedTime(const std::string& text);

}  // namespace tessary::wizard
