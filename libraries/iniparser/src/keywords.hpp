// The keyword table: every section and key of the configuration file, with the record field each
// key fills. The scanner resolves names against it; the grammar stores values by its rows.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillet {

// Row kinds are the grammar's token numbers, so a key row hands its kind straight to the parser.
enum RowKind : int {
  kSection = 258,
  kIpKey = 259,
  kEnableKey = 260,
  kStringKey = 261,
  kAccessKey = 262,
  kUnusedKey = 263,  // numbered, never used by a row
  kDateKey = 264,
  kTimeKey = 265,
  kPortKey = 266,
  kTemperatureKey = 267,
  kHumidityKey = 268,
  kAutoLogoutKey = 269,
  kAuthKey = 270,
};

struct KeywordRow {
  const char* name;        // nullptr ends the table
  int kind;                // RowKind
  std::uint8_t record;     // SubpacketKind of the record the key fills
  std::uint8_t fieldId;    // 255 for section rows
  std::uint8_t instance;
};

// The whole table, ending with a row without a name.
const KeywordRow* keywordTable();

// The first section row named `name` (letter case ignored), or nullptr.
const KeywordRow* findSection(std::string_view name);

// The first key row named `name` among the rows after `section` up to the next section row or the
// end, or nullptr.
const KeywordRow* findKey(const KeywordRow* section, std::string_view name);

}  // namespace quillet
