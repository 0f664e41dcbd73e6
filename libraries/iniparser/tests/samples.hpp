// Valid sample values for every key of the keyword table, and one-line files built from them.
#pragma once

#include <string>
#include <vector>

#include "keywords.hpp"

namespace quillet_test {

// A valid value of a key's kind, the text a text field then holds and the byte a byte field holds.
struct SampleValue {
  const char* written;
  const char* storedText;  // nullptr for byte fields
  int storedByte;
};

inline SampleValue sampleValue(int kind) {
  switch (kind) {
    case quillet::kIpKey: return {"010.1.2.3", "010.1.2.3", 0};
    case quillet::kEnableKey: return {"Enabled", nullptr, 1};
    case quillet::kStringKey: return {"Server room ; main", "Server room ; main", 0};
    case quillet::kAccessKey: return {"write", nullptr, 0x21};
    case quillet::kDateKey: return {"02/29/2000", "02/29/2000", 0};
    case quillet::kTimeKey: return {"23:04:05", "23:04:05", 0};
    case quillet::kPortKey: return {"05000", "05000", 0};
    case quillet::kTemperatureKey: return {"42", nullptr, 42};
    case quillet::kHumidityKey: return {"55", nullptr, 55};
    case quillet::kAutoLogoutKey: return {"9", nullptr, 6};
    case quillet::kAuthKey: return {"md5", nullptr, 1};
    default: return {"", nullptr, 0};
  }
}

// Each key row with the section row it stands under.
struct KeyInSection {
  const quillet::KeywordRow* section;
  const quillet::KeywordRow* key;
};

inline std::vector<KeyInSection> allKeys() {
  std::vector<KeyInSection> keys;
  const quillet::KeywordRow* section = nullptr;
  for (const quillet::KeywordRow* row = quillet::keywordTable(); row->name != nullptr; ++row) {
    if (row->kind == quillet::kSection) {
      section = row;
    } else {
      keys.push_back({section, row});
    }
  }
  return keys;
}

inline std::string oneLineFile(const KeyInSection& k) {
  return std::string("[") + k.section->name + "]\n" + k.key->name + " = " + sampleValue(k.key->kind).written + "\n";
}

}  // namespace quillet_test
