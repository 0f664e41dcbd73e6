#include "merrion_store.h"

#include <cstring>

#include "link.h"
#include "store.h"
#include "subpacket.h"

namespace simcard {

namespace {

namespace ms = merrion::store;
namespace sp = merrion::subpacket;

constexpr uint8_t kVersionPosition = 7;  // ManufactureSetup's VersionText

}  // namespace

MerrionStore::MerrionStore(const std::vector<std::string>& version_texts) : version_texts_(version_texts) {
  ms::InitStructureMemory();
  ms::InitStructureMemoryTables();
  KeepVersionTexts();
}

// The version texts are the card's own: a manufacture record from the host does not change them.
void MerrionStore::KeepVersionTexts() {
  for (size_t i = 0; i < version_texts_.size() && i < ms::kInstances; ++i) {
    char* text = ms::StoredText(ms::kManufacture, static_cast<int>(i), kVersionPosition);
    std::strncpy(text, version_texts_[i].c_str(), sp::kMaxWireText);
    text[sp::kMaxWireText] = '\0';
  }
}

bool MerrionStore::Take(const uint8_t* kind_and_items, size_t count) {
  if (count < 1) return false;
  const bool stored = sp::DispatchDecoder(kind_and_items[0], kind_and_items + 1, count - 1, sp::kAnyInstance) == 0;
  KeepVersionTexts();
  return stored;
}

Bytes MerrionStore::Answer(const uint8_t* kind_and_entries, size_t count) {
  uint8_t kind = 0;
  uint8_t instance = 0;
  if (sp::MarkRequestedFields(kind_and_entries, count, &kind, &instance) != 0) return "";
  uint8_t payload[merrion::link::kPayloadRoom];
  payload[0] = sp::kDataType;
  payload[1] = kind;
  uint16_t length = 2;
  const int built = sp::EncodeReplyItems(kind, payload + 2, &length, sizeof payload, instance);
  if (built == sp::kEmpty) return Bytes("\x00", 1) + static_cast<char>(kind) + '\xFF';
  if (built != 0) return "";
  return Bytes(reinterpret_cast<const char*>(payload), length);
}

}  // namespace simcard
