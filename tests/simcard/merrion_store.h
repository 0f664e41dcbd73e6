// The card's store: Merrion's structure memory in the card's own process, filled by Merrion's
// decoders from the data the host sends and read by its encoders to answer Get requests.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "card.h"
#include "store.h"

namespace simcard {

class MerrionStore final : public Store {
 public:
  // Builds the card's store with its factory record; `version_texts` become ManufactureSetup's
  // VersionText of instances 0, 1, ...
  explicit MerrionStore(const std::vector<std::string>& version_texts);
  // Adds the records of a file (record_file.h). An empty text, or why the file was refused.
  std::string Load(const std::string& path);
  // After every change the store is written to `path` (replaced whole, never half written).
  void DumpTo(const std::string& path);
  // A field the card keeps its own value of: "PART:FIELD=VALUE" (instance 0) or
  // "PART:INSTANCE:FIELD=VALUE", the value written as in a record file. What the host sends to the
  // field is stored, but a Get of it is answered with VALUE. An empty text, or why it was refused.
  std::string Keep(const std::string& spec);

  bool Take(const uint8_t* kind_and_items, size_t count) override;
  Bytes Answer(const uint8_t* kind_and_entries, size_t count) override;

 private:
  using FieldKey = std::tuple<merrion::store::PartId, int, uint8_t>;  // part, instance, position
  struct Kept {
    merrion::store::PartId part;
    int instance;
    uint8_t position;
    std::string value;  // a text, or a byte value as its decimal text
  };
  void KeepVersionTexts();
  void Dump() const;
  std::vector<std::string> version_texts_;
  std::vector<Kept> kept_;
  std::set<FieldKey> held_;  // fields the card holds a value for: factory, loaded or sent
  std::string dump_path_;
};

}  // namespace simcard
