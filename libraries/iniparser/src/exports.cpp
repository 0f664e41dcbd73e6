// The library's exports that need nothing of Merrion: parsing, the records and the version.
#include <cstring>

#include "parse_file.hpp"
#include "quillet.h"
#include "records.hpp"

extern "C" {

QUILLET_API int ParseIniFile(const char* iniPath, const char* logPath) {
  return quillet::parseIniFile(iniPath, logPath, quillet::records(), SetAllStructures);
}

QUILLET_API int InitialStructures(void) {
  quillet::records().resetEnables();
  return 0;
}

QUILLET_API int putSubPacket(unsigned char kind, unsigned char fieldId, const void* value, int /*length*/,
                             unsigned char instance) {
  // Only kinds 2 to 5 have a setter; a setter leaves a field it does not keep alone and still
  // answers 0.
  if (kind < 2 || kind > 5 || value == nullptr) return 1;
  std::optional<quillet::Slot> slot = quillet::locateField(kind, fieldId, instance);
  if (!slot) return 0;
  if (slot->isText) {
    const char* text = static_cast<const char*>(value);
    return quillet::records().putText(kind, fieldId, instance, {text, strnlen(text, quillet::kTextSize - 1)});
  }
  return quillet::records().putByte(kind, fieldId, instance, *static_cast<const unsigned char*>(value));
}

QUILLET_API int QuilletGetDllVersion(char* buffer) {
  if (buffer == nullptr) return 1;
  std::memcpy(buffer, "v1.0.0", 7);
  return 0;
}

}  // extern "C"
