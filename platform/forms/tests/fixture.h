// A form whose controls each test builds itself, and a log of the events they raise.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tessary/forms.h"
#include "tessary/forms_headless.h"

namespace forms = tessary::forms;

class TestForm : public forms::Form {
 public:
  TestForm(forms::App& app, std::string name, std::function<void(TestForm&)> build)
      : Form(app, std::move(name)), build_(std::move(build)) {}
  using Form::Add;
  using Form::AddArray;
  using Form::AddElement;

 protected:
  void Build() override { build_(*this); }

 private:
  std::function<void(TestForm&)> build_;
};

class FormsTest : public ::testing::Test {
 public:
  forms::App app{"Tessary"};
  // Failures the headless host reports fail the test, unless a test captures them to check them.
  bool capture = false;
  std::vector<std::string> captured;
  forms::Headless ui{app, [this](const std::string& m) {
                       if (capture) captured.push_back(m);
                       else ADD_FAILURE() << m;
                     }};
  std::vector<std::string> log;

  std::string Label(const forms::Control& c) {
    return c.index() < 0 ? c.name() : c.name() + "(" + std::to_string(c.index()) + ")";
  }
  // Logs the four control events as "name.Event".
  void Watch(forms::Control& c) {
    static const std::pair<forms::Event, const char*> kEvents[] = {
        {forms::Event::kClick, "Click"}, {forms::Event::kChange, "Change"},
        {forms::Event::kGotFocus, "GotFocus"}, {forms::Event::kLostFocus, "LostFocus"},
        {forms::Event::kTimer, "Timer"}};
    for (auto [event, text] : kEvents) {
      std::string entry = Label(c) + "." + text;
      c.On(event, [this, entry] { log.push_back(entry); });
    }
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

using Log = std::vector<std::string>;
