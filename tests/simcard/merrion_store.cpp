/*
 * Keeps a simulated card's settings in the structure memory of the `ms` namespace and records
 * which fields hold a value. The constructor seeds the factory record and the version texts. Load
 * adds fields from a record file. Take runs the subpacket decoder over data the host sends and
 * notes the fields it marked. Answer runs the encoder for a Get request, putting kept values in
 * place only while it encodes. Load and Take end in Dump, which rewrites the file named by DumpTo
 * from the `held_` set.
 */
#include "merrion_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "link.h"
#include "record_file.h"
#include "subpacket.h"

namespace simcard {

namespace {

namespace ms = merrion::store;
namespace sp = merrion::subpacket;

// Positions 0-6 are filled from the two tables below (five texts, then two bytes), so the version
// text sits right after them.
constexpr uint8_t kVersionPosition = 7;  // ManufactureSetup's VersionText

// The card's factory record (ManufactureSetup instance 0, positions 0-6).
const char* const kFactoryTexts[] = {"Tessary Network Management Card", "ZA0318012345", "HW05", "03/14/2003",
                                     "00 C0 B7 A1 B2 C3"};
constexpr uint8_t kFactoryValues[] = {1, 0};  // Value5, Value6

// Copies at most kMaxWireText bytes and always writes a terminator after them, so a text one byte
// over the limit loses its last byte.
void StoreText(ms::PartId part, int instance, uint8_t position, const std::string& text) {
  char* stored = ms::StoredText(part, instance, position);
  const size_t n = text.size() < sp::kMaxWireText ? text.size() : sp::kMaxWireText;
  std::memcpy(stored, text.data(), n);
  stored[n] = '\0';
}

// Every field is either a byte or a text; this picks the accessor and the parse and print rules
// for a field.
bool IsByte(ms::PartId part, uint8_t position) { return ms::Part(part).fields[position].type == ms::FieldType::kByte; }

// A field the host may write, by the names of a record file. An empty text, or why not.
std::string FindWritableField(const std::string& part_name, const std::string& field_name, ms::PartId* part,
                              uint8_t* position) {
  // FindPart and FindField come from record_file.h, so the names accepted here are the ones Dump
  // writes.
  if (!FindPart(part_name, part)) return "unknown part";
  if (!FindField(*part, field_name, position)) return "unknown field";
  // Receive-only fields (the version texts) are refused, so neither a record file nor --keep can
  // set them.
  if (ms::Part(*part).fields[*position].receive_only) return "version texts come from --version0/1";
  return "";
}

// A value written as in a record file, as the bytes the field holds (one byte for a byte field).
// An empty text, or why it was refused.
std::string ParseValue(ms::PartId part, uint8_t position, const std::string& value, std::string* raw) {
  if (IsByte(part, position)) {
    char* end = nullptr;
    // strtoul skips leading blanks and accepts a sign, which is why the first character is checked
    // below; an empty text parses as 0, which is why emptiness is checked too.
    const unsigned long byte = std::strtoul(value.c_str(), &end, 10);
    // `*end` must be the terminator, so "12a" is refused; "256" parses but is over 255 and is
    // refused.
    if (value.empty() || *end != '\0' || byte > 255 || value[0] == '-' || value[0] == ' ') return "bad byte value";
    *raw = std::string(1, static_cast<char>(byte));
    return "";
  }
  // A NUL is refused because stored texts end at the first NUL and the rest would be lost.
  if (!UnescapeText(value, raw) || raw->find('\0') != std::string::npos || raw->size() > sp::kMaxWireText) {
    return "bad text value";
  }
  return "";
}

// For a byte field `raw` must hold at least one byte; ParseValue and ValueAt always give exactly
// one.
void PutValue(ms::PartId part, int instance, uint8_t position, const std::string& raw) {
  if (IsByte(part, position)) {
    *ms::StoredByte(part, instance, position) = static_cast<uint8_t>(raw[0]);
  } else {
    StoreText(part, instance, position, raw);
  }
}

// Returns a byte field as one raw character, the same form ParseValue produces, so the result can
// be handed back to PutValue.
std::string ValueAt(ms::PartId part, int instance, uint8_t position) {
  if (IsByte(part, position)) return std::string(1, static_cast<char>(*ms::StoredByte(part, instance, position)));
  return ms::StoredText(part, instance, position);
}

}  // namespace

MerrionStore::MerrionStore(const std::vector<std::string>& version_texts) : version_texts_(version_texts) {
  // Structure memory and its tables are set up before anything is written to them.
  ms::InitStructureMemory();
  ms::InitStructureMemoryTables();
  // The position runs on across both loops: the texts take 0-4 and the bytes take 5-6.
  uint8_t position = 0;
  for (const char* text : kFactoryTexts) {
    StoreText(ms::kManufacture, 0, position, text);
    held_.insert({ms::kManufacture, 0, position++});
  }
  for (uint8_t value : kFactoryValues) {
    *ms::StoredByte(ms::kManufacture, 0, position) = value;
    held_.insert({ms::kManufacture, 0, position++});
  }
  // Version texts go in last, at position 7, with one instance for each text given.
  KeepVersionTexts();
}

// The version texts are the card's own: a manufacture record from the host does not change them.
void MerrionStore::KeepVersionTexts() {
  // Texts beyond kInstances are ignored.
  for (size_t i = 0; i < version_texts_.size() && i < ms::kInstances; ++i) {
    StoreText(ms::kManufacture, static_cast<int>(i), kVersionPosition, version_texts_[i]);
    held_.insert({ms::kManufacture, static_cast<int>(i), kVersionPosition});
  }
}

std::string MerrionStore::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return "cannot read " + path;
  int number = 0;
  // `number` counts every line, comments and blank lines included, so a reported position matches
  // the line in the file.
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (line.empty() || line[0] == '#') continue;
    // Part, instance and field end at single blanks; the value is the rest of the line.
    const size_t a = line.find(' ');
    const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
    const size_t c = b == std::string::npos ? b : line.find(' ', b + 1);
    // A line with no fourth word, or with no blank after the field name, stops here.
    if (c == std::string::npos) return where + "expected: part instance field value";
    ms::PartId part{};
    if (!FindPart(line.substr(0, a), &part)) return where + "unknown part";
    const std::string instance_text = line.substr(a + 1, b - a - 1);
    char* end = nullptr;
    const long instance = std::strtol(instance_text.c_str(), &end, 10);
    // The instance must be whole decimal text in [0, kInstances); "x" and "249" in the tests are
    // refused here.
    if (instance_text.empty() || *end != '\0' || instance < 0 || instance >= ms::kInstances) {
      return where + "bad instance";
    }
    uint8_t position = 0;
    // The part is looked up again by the same name, which leaves it unchanged, and then the field
    // is looked up within it.
    std::string refused = FindWritableField(line.substr(0, a), line.substr(b + 1, c - b - 1), &part, &position);
    std::string raw;
    if (refused.empty()) refused = ParseValue(part, position, line.substr(c + 1), &raw);
    // The first refused line ends the load; the lines before it are already stored, but no dump is
    // written.
    if (!refused.empty()) return where + refused;
    PutValue(part, static_cast<int>(instance), position, raw);
    // `held_` is a set, so a field loaded twice has one entry and keeps the last value.
    held_.insert({part, static_cast<int>(instance), position});
  }
  Dump();
  return "";
}

std::string MerrionStore::Keep(const std::string& spec) {
  const size_t equals = spec.find('=');
  // With no '=' there is no value, e.g. "NetworkSetup:SystemIP".
  if (equals == std::string::npos) return "expected PART:FIELD=VALUE or PART:INSTANCE:FIELD=VALUE";
  const std::string names = spec.substr(0, equals);
  const size_t first = names.find(':');
  const size_t last = names.rfind(':');
  // With no ':' there is no field, e.g. "NetworkSetup=1".
  if (first == std::string::npos) return "expected PART:FIELD=VALUE or PART:INSTANCE:FIELD=VALUE";
  long instance = 0;
  // Two or more colons mean an instance is given. For "SystemSetup:1:UserName=x", first=11 and
  // last=13, so the instance text is "1" and the field is "UserName"; "::" gives an empty instance
  // and is refused.
  if (first != last) {
    const std::string instance_text = names.substr(first + 1, last - first - 1);
    char* end = nullptr;
    instance = std::strtol(instance_text.c_str(), &end, 10);
    if (instance_text.empty() || *end != '\0' || instance < 0 || instance >= ms::kInstances) return "bad instance";
  }
  Kept kept{};
  kept.instance = static_cast<int>(instance);
  std::string refused =
      FindWritableField(names.substr(0, first), names.substr(last + 1), &kept.part, &kept.position);
  // The value is stored raw (one byte for a byte field), ready for PutValue.
  if (refused.empty()) refused = ParseValue(kept.part, kept.position, spec.substr(equals + 1), &kept.value);
  if (!refused.empty()) return refused;
  // Nothing stops the same field being kept twice; Answer applies kept values in order, so the
  // last one is what a Get returns.
  kept_.push_back(kept);
  return "";
}

void MerrionStore::DumpTo(const std::string& path) {
  // Writes at once, so the dump shows the current store even before the first change.
  dump_path_ = path;
  Dump();
}

void MerrionStore::Dump() const {
  // With no dump path, or a temporary file that cannot be opened, nothing is written and no error
  // is reported.
  if (dump_path_.empty()) return;
  const std::string temporary = dump_path_ + ".tmp";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (out == nullptr) return;
  // The set orders by part id, then instance, then position, which gives the dump its line order.
  for (const auto& [part, instance, position] : held_) {
    std::string value;
    if (ms::Part(part).fields[position].type == ms::FieldType::kByte) {
      value = std::to_string(*ms::StoredByte(part, instance, position));
    } else {
      value = EscapeText(ms::StoredText(part, instance, position));
    }
    std::fprintf(out, "%s %d %s %s\n", ms::Part(part).name, instance, FieldName(part, position).c_str(),
                 value.c_str());
  }
  std::fclose(out);
  // Writing to a ".tmp" file and renaming it replaces the dump in one step, so a reader never sees
  // it half written.
  std::rename(temporary.c_str(), dump_path_.c_str());
}

bool MerrionStore::Take(const uint8_t* kind_and_items, size_t count) {
  // At least the kind byte is needed.
  if (count < 1) return false;
  const ms::KindParts parts = ms::PartsOfKind(kind_and_items[0]);
  // The marks of the card's store are scratch; cleared first, the decoder's marks then name exactly
  // the fields this subpacket carried.
  for (uint8_t p = 0; p < parts.count; ++p) {
    for (int instance = 0; instance < ms::kInstances; ++instance) std::strcpy(ms::StoredEnable(parts.parts[p], instance), "E");
  }
  // The decoder gets the items after the kind byte and may fill any instance; a result of 0 means
  // it stored them.
  const bool stored = sp::DispatchDecoder(kind_and_items[0], kind_and_items + 1, count - 1, sp::kAnyInstance) == 0;
  if (stored) {
    for (uint8_t p = 0; p < parts.count; ++p) {
      const ms::PartSpec& spec = ms::Part(parts.parts[p]);
      for (int instance = 0; instance < ms::kInstances; ++instance) {
        const char* enable = ms::StoredEnable(parts.parts[p], instance);
        for (uint8_t position = 0; position < spec.positions; ++position) {
          const char mark = ms::MarkAt(enable, position);
          // A mark string ends early once the end mark is reached; positions after it were not
          // carried.
          if (ms::IsEnd(mark)) break;
          if (mark == 'X') held_.insert({parts.parts[p], instance, position});
        }
      }
    }
  }
  // Runs whether or not decoding succeeded, so version texts the decoder wrote are overwritten
  // with the card's own.
  KeepVersionTexts();
  Dump();
  return stored;
}

Bytes MerrionStore::Answer(const uint8_t* kind_and_entries, size_t count) {
  uint8_t kind = 0;
  uint8_t instance = 0;
  // If the request cannot be read, the reply is empty.
  if (sp::MarkRequestedFields(kind_and_entries, count, &kind, &instance) != 0) return "";
  // Payload layout: data type, kind, then the encoded items from offset 2; `length` starts at 2 to
  // count those two bytes.
  uint8_t payload[merrion::link::kPayloadRoom];
  payload[0] = sp::kDataType;
  payload[1] = kind;
  uint16_t length = 2;
  // Kept fields answer with the card's own value; what the host sent stays in the store.
  std::vector<std::string> sent;
  for (const Kept& k : kept_) {
    sent.push_back(ValueAt(k.part, k.instance, k.position));
    PutValue(k.part, k.instance, k.position, k.value);
  }
  const int built = sp::EncodeReplyItems(kind, payload + 2, &length, sizeof payload, instance);
  // Restoring in reverse matters when a field is kept twice: `sent[1]` then holds the first kept
  // value, and going backwards puts `sent[0]`, the host's value, back last.
  for (size_t i = kept_.size(); i-- > 0;) PutValue(kept_[i].part, kept_[i].instance, kept_[i].position, sent[i]);
  // When the encoder reports kEmpty, the reply is a fixed three bytes: a zero byte, the kind, and
  // 0xFF.
  if (built == sp::kEmpty) return Bytes("\x00", 1) + static_cast<char>(kind) + '\xFF';
  if (built != 0) return "";
  return Bytes(reinterpret_cast<const char*>(payload), length);
}

}  // namespace simcard
