// A suite of tests that show the wizard in real Qt windows: one QApplication for the whole suite,
// named as the test program is.
#pragma once

#include <errno.h>
#include <gtest/gtest.h>

#include <QApplication>

namespace tessary::wizard::testing {

class QtSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    qt_ = new QApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete qt_;
    qt_ = nullptr;
  }
  static inline QApplication* qt_ = nullptr;
};

}  // namespace tessary::wizard::testing
