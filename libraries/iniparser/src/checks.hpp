// Value checks of the grammar: each takes the scanned value text and either gives the byte to
// store or refuses the value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillet {

// Texts of at most this many characters travel to the card; longer ones are refused.
constexpr std::size_t kMaxTextLength = 254;

bool checkOnOff(std::string_view word, std::uint8_t& value);
bool checkAuthentication(std::string_view word, std::uint8_t& value);
bool checkAccess(std::string_view word, std::uint8_t& value);
bool checkAutoLogout(std::string_view digits, std::uint8_t& code);
bool checkTemperature(std::string_view digits, std::uint8_t& value);
bool checkHumidity(std::string_view digits, std::uint8_t& value);

// A month/day/year text that the scanner accepted names a day of the calendar.
bool checkCalendarDate(std::string_view date);

// The ports accepted so far in one parse; a new port must differ from the other services' ports.
class PortCheck {
 public:
  // `fieldId` names the service (9 Telnet, 10 Web, 12 FTP server). An accepted port is remembered.
  bool accept(std::uint8_t fieldId, std::string_view digits);

 private:
  unsigned telnet_ = 0;
  unsigned web_ = 0;
  unsigned ftp_ = 0;
};

// The PC's local date as "mm/dd/yyyy" and time as "hh:mm:ss"; `out` holds at least 11 bytes.
void localDate(char* out, std::size_t size);
void localTime(char* out, std::size_t size);

}  // namespace quillet
