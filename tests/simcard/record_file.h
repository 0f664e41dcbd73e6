// The card's records as text, one field a line: "<part> <instance> <field> <value>", for example
// "NetworkSetup 0 SystemIP 10.0.0.5" or "DashwellProbe 0 Probe1HighTempThreshold 40". A text value
// keeps printable ASCII as it is and writes a backslash as \\ and any other byte as \xHH; a byte
// value is decimal. The card reads such a file at start (--records) and writes its store to one
// (--dump), so a test sets up what a card holds and reads back what reached it.
#pragma once

#include <cstdint>
#include <string>

#include "store.h"

namespace simcard {

// The field's name at a mark position of a part ("SystemIP"); parts without names of their own
// ("Text9", "Value5") are named by field id and type.
std::string FieldName(merrion::store::PartId part, uint8_t position);

// Finds a part by name and a field by name; false when there is none.
bool FindPart(const std::string& name, merrion::store::PartId* part);
bool FindField(merrion::store::PartId part, const std::string& name, uint8_t* position);

std::string EscapeText(const std::string& text);
// False for a malformed escape.
bool UnescapeText(const std::string& text, std::string* out);

}  // namespace simcard
