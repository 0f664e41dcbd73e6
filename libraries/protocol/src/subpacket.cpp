// Set encoders, Get-request builders and decoders of the seven record kinds, walking the field
// tables of the store part by part.
#include "subpacket.h"

#include <cstring>

#include "store.h"

namespace merrion::subpacket {

namespace {

using store::FieldType;
using store::PartId;
using store::PartSpec;

bool PartIsEmpty(PartId part, uint8_t instance) {
  return store::IsEnd(store::MarkAt(store::StoredEnable(part, instance), 0));
}

bool KindIsEmpty(const store::KindParts& parts, uint8_t instance) {
  for (uint8_t i = 0; i < parts.count; ++i) {
    if (!PartIsEmpty(parts.parts[i], instance)) return false;
  }
  return true;
}

// Appends bytes within the room, keeping one byte for the end marker.
class Writer {
 public:
  Writer(uint8_t* at, uint16_t used, uint16_t room) : at_(at), used_(used), room_(room) {}
  bool Fits(size_t count) const { return used_ + count + 1 <= room_; }
  void Put(uint8_t byte) { at_[written_++] = byte; }
  void Put(const void* bytes, size_t count) {
    std::memcpy(at_ + written_, bytes, count);
    written_ += count;
  }
  bool Reserve(size_t count) {
    if (!Fits(count)) return false;
    used_ = static_cast<uint16_t>(used_ + count);
    return true;
  }
  size_t written() const { return written_; }

 private:
  uint8_t* at_;
  size_t written_ = 0;
  uint16_t used_;
  uint16_t room_;
};

void PutInstance(Writer& out, uint8_t instance) {
  if (instance > 0) {
    out.Put(kEscape);
    out.Put(instance);
  }
}

// One part's items of a stored instance. False when a text cannot travel or the room is full;
// `passed_last` tells whether the walk went past the part's last position without an end.
bool EncodePart(PartId part, uint8_t instance, bool with_receive_only, Writer& out,
                bool* passed_last) {
  const PartSpec& spec = store::Part(part);
  char* enable = store::StoredEnable(part, instance);
  size_t escape = instance > 0 ? 2 : 0;
  *passed_last = false;
  for (uint8_t position = 0; position < spec.positions; ++position) {
    char mark = store::MarkAt(enable, position);
    if (store::IsEnd(mark)) return true;
    const store::Field& field = spec.fields[position];
    if (mark != 'X' || (field.receive_only && !with_receive_only)) continue;
    uint8_t id = static_cast<uint8_t>(spec.first_id + position);
    if (field.type == FieldType::kText) {
      const char* text = store::StoredText(part, instance, position);
      size_t size = std::strlen(text) + 1;
      if (size > kMaxWireText + 1 || !out.Reserve(escape + 2 + size)) return false;
      PutInstance(out, instance);
      out.Put(id);
      out.Put(static_cast<uint8_t>(size));
      out.Put(text, size);
    } else {
      if (!out.Reserve(escape + 3)) return false;
      PutInstance(out, instance);
      out.Put(id);
      out.Put(1);
      out.Put(*store::StoredByte(part, instance, position));
    }
  }
  *passed_last = true;
  return true;
}

int EncodeItems(uint8_t kind, uint8_t* position, uint16_t* length, uint16_t room, uint8_t instance,
                bool with_receive_only) {
  store::KindParts parts = store::PartsOfKind(kind);
  if (parts.count == 0 || instance >= store::kInstances || position == nullptr || length == nullptr) {
    return 1;
  }
  if (KindIsEmpty(parts, instance)) return kEmpty;
  Writer out(position, *length, room);
  if (!out.Reserve(0)) return 1;
  for (uint8_t i = 0; i < parts.count; ++i) {
    PartId part = parts.parts[i];
    if (PartIsEmpty(part, instance)) continue;
    bool passed_last = false;
    if (!EncodePart(part, instance, with_receive_only, out, &passed_last)) return 1;
    if (parts.count > 1 && passed_last) {
      // The part ends after its last position from now on (a received trap string has 20 marks).
      store::StoredEnable(part, instance)[store::Part(part).positions] = 'E';
    }
  }
  out.Put(kEnd);
  *length = static_cast<uint16_t>(*length + out.written());
  return 0;
}

}  // namespace

int DispatchSetEncoder(uint8_t kind, uint8_t* position, uint16_t* length, uint16_t room,
                       uint8_t instance) {
  return EncodeItems(kind, position, length, room, instance, false);
}

int EncodeReplyItems(uint8_t kind, uint8_t* position, uint16_t* length, uint16_t room,
                     uint8_t instance) {
  return EncodeItems(kind, position, length, room, instance, true);
}

int DispatchGetRequestBuilder(uint8_t* payload, uint16_t* length, uint16_t room, uint8_t kind,
                              uint8_t instance) {
  store::KindParts parts = store::PartsOfKind(kind);
  if (parts.count == 0) return kind;
  if (instance >= store::kInstances || payload == nullptr || length == nullptr) return 1;
  if (KindIsEmpty(parts, instance)) return kEmpty;
  Writer out(payload, *length, room);
  if (!out.Reserve(2)) return 1;
  out.Put(kGetRequestType);
  out.Put(kind);
  size_t entry = instance > 0 ? 3 : 1;
  for (uint8_t i = 0; i < parts.count; ++i) {
    // Each part asks for its own marks, up to its last field: an empty part hides no other.
    const PartSpec& spec = store::Part(parts.parts[i]);
    const char* enable = store::StoredEnable(parts.parts[i], instance);
    for (uint8_t position = 0; position < spec.positions; ++position) {
      char mark = store::MarkAt(enable, position);
      if (store::IsEnd(mark)) break;
      if (mark != 'X') continue;
      if (!out.Reserve(entry)) return 1;
      PutInstance(out, instance);
      out.Put(static_cast<uint8_t>(spec.first_id + position));
    }
  }
  out.Put(kEnd);
  *length = static_cast<uint16_t>(*length + out.written());
  return 0;
}

}  // namespace merrion::subpacket
