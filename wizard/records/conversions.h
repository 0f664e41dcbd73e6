// Conversions between what the pages show (check boxes, options, combo texts, words) and what the
// settings records carry (codes and bytes). Every word comparison is exact: letter case and trailing
// blanks count. Flags are the wizard's Booleans: True is -1, False is 0, and a flag counts as True
// only when it is exactly -1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessary::wizard {

using Boolean = int16_t;
inline constexpr Boolean kTrue = -1;
inline constexpr Boolean kFalse = 0;

// Record codes.
inline constexpr unsigned char AuthMd5 = 1;
inline constexpr unsigned char AuthBasic = 0;
inline constexpr unsigned char SnmpAccessRead = 0x20;
inline constexpr unsigned char SnmpAccessWrite = 0x21;
inline constexpr unsigned char SnmpAccessNone = 0x22;

// True "YES", False "NO " (three characters); any other value "".
std::string BoolToYesNo(Boolean flag);
// "yes" True, "no " and everything else False.
Boolean YesNoToBool(const std::string& word);

// "MD5" 1, "Basic" 0, anything else 0.
unsigned char AuthWordToByte(const std::string& word);
// 1 "MD5", 0 "Basic", anything else "".
std::string AuthByteToWord(unsigned char code);

// The first True flag of read, write, noaccess gives its code; 0 when none is True.
unsigned char AccessFlagsToCode(Boolean read, Boolean write, Boolean noaccess);
// Clears all three flags, then sets the one the code names (none for an unknown code).
void AccessCodeToFlags(int16_t code, Boolean& read, Boolean& write, Boolean& noaccess);
// 0x20 "read", 0x21 "write", 0x22 "noaccess"; an unknown code gives no value at all, which callers
// tell apart from an empty text.
std::optional<std::string> AccessCodeToWord(unsigned char code);
// The word of the first True flag; "read" when none is True.
std::string AccessFlagsToWord(Boolean read, Boolean write, Boolean noaccess);

// Field-enable mark of a list selection: False "O", True "X", any other value "".
std::string FlagToMark(int16_t flag);

// "enabled" 1, "disabled" 0, anything else 0.
int16_t EnabledWordToInt(const std::string& word);
// "enabled" "MD5", "disabled" "Basic", anything else "".
std::string EnabledWordToAuthWord(const std::string& word);
// 1 "enabled", 0 "disabled", anything else "".
std::string IntToEnabledWord(int16_t value);
std::string ByteToEnabledWord(unsigned char value);

// Auto-logout minutes "1", "2", "3", "4", "5", "8", "10" and their codes 0 to 6. An unknown word
// gives 2 (three minutes); an unknown code gives "".
unsigned char LogoutWordToCode(const std::string& word);
std::string LogoutCodeToWord(unsigned char code);

// Check-box value of an on/off byte: 0 gives 0, 1 gives 1, anything else 0.
int16_t ByteToFlag(unsigned char value);

}  // namespace tessary::wizard
