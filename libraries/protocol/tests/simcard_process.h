// Starts the simulated card for a test and ends it again; a card that does not start fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_process.h"

namespace merrion::testing {

using simcard::BinaryFolder;

class SimCard {
 public:
  explicit SimCard(std::vector<std::string> args) : card_(std::move(args)) {
    EXPECT_TRUE(card_.started()) << "cannot start " << BinaryFolder() << "/simcard";
    EXPECT_FALSE(card_.path().empty()) << "the card printed no device path";
  }

  const std::string& path() const { return card_.path(); }
  const char* device() const { return card_.device(); }

 private:
  simcard::CardProcess card_;
};

}  // namespace merrion::testing
