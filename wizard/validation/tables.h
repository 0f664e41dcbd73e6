// The comparison and error tables (ValidationState) beyond what the other groups call through
// procedures.h: the error table is filled only by the field check of this group.
#pragma once

#include <string>

namespace tessary::wizard {

class ConfigForm;

// Stores (field, value, default) as the next error entry; a full table (1001 entries) keeps what it
// has and drops the new entry.
void AddErrorEntry(ConfigForm& f, const std::string& field, const std::string& value,
                   const std::string& default_value);

}  // namespace tessary::wizard
