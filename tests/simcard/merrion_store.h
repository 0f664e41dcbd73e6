// The card's store: Merrion's structure memory in the card's own process, filled by Merrion's
// decoders from the data the host sends and read by its encoders to answer Get requests.
#pragma once

#include <string>
#include <vector>

#include "card.h"

namespace simcard {

class MerrionStore final : public Store {
 public:
  // Builds the card's store; `version_texts` become ManufactureSetup's VersionText of instances
  // 0, 1, ...
  explicit MerrionStore(const std::vector<std::string>& version_texts);
  bool Take(const uint8_t* kind_and_items, size_t count) override;
  Bytes Answer(const uint8_t* kind_and_entries, size_t count) override;

 private:
  void KeepVersionTexts();
  std::vector<std::string> version_texts_;
};

}  // namespace simcard
