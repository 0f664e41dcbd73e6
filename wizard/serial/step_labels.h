// The step labels of page 4 (the F4Label array), shown one by one while the wizard talks to a card.
#pragma once

#include "forms/config_form.h"

namespace tessary::wizard::step_labels {

inline constexpr double kStepPause = 0.1;

// Elements of page 4's F4Label array: each step's row, and "OK" or a failure word beside it.
enum Label : int {
  kConnectRow = 0, kConnectOk = 7, kConnectFailed = 13,
  kLoginRow = 1, kLoginOk = 8, kLoginFailed = 14,
  kFactoryRow = 6, kFactoryOk = 21, kFactoryFailed = 22,
  kEnvironmentNotApplicable = 25,
};

inline void Show(ConfigForm& f, int element) { f.Get<forms::Label>("F4Label", element).SetVisible(true); }

// A step's row, then a short pause so that a person sees it before the step runs.
inline void ShowRow(ConfigForm& f, int element) {
  Show(f, element);
  f.Wait(kStepPause);
}

}  // namespace tessary::wizard::step_labels
