// Forms as data: every form of the wizard lists its controls in tables of ControlSpec rows, and one
// builder (TableForm) creates them in row order. Row order is the tab order.
#pragma once

#include <span>

#include "tessary/forms.h"

namespace tessary::wizard {

namespace forms = tessary::forms;

// Element number of a control that is not part of a control array.
inline constexpr int kSingle = -1;

// Design-time properties beyond geometry and texts.
enum SpecFlag : unsigned {
  kHidden = 1u << 0,       // Visible false
  kDisabled = 1u << 1,     // Enabled false
  kDefault = 1u << 2,      // the form's default button (Enter)
  kCancel = 1u << 3,       // the form's cancel button (Escape)
  kChecked = 1u << 4,      // check box Value 1, option button selected
  kMultiLine = 1u << 5,    // text box with line breaks (and scroll bars)
  kPassword = 1u << 6,     // text box shows "*" for each character
  kFixedPitch = 1u << 7,   // text box in a fixed-pitch font (logs, reports)
  kLocked = 1u << 8,       // text box a person cannot edit
  kMultiSelect = 1u << 9,  // list box with several selected items
  kDropList = 1u << 10,    // combo box whose text only comes from its items
  kBold = 1u << 11,        // label or caption in bold
  kAutoPlay = 1u << 12,    // animation starts when a file is opened
  kGrayed = 1u << 13,      // check box Value 2
};

struct ControlSpec {
  forms::Kind kind = forms::Kind::kLabel;
  const char* name = "";
  int index = kSingle;         // element number in its control array, kSingle for a single control
  const char* container = "";  // "" the page's frame (or the form itself outside pages)
  int container_index = kSingle;
  forms::Rect rect{};          // pixels, relative to the container
  const char* caption = "";    // caption of labels, buttons, frames, check and option boxes; text of text boxes
  const char* tool_tip = "";
  unsigned flags = 0;
  // Combo and list box items, one per line ("a\nb\nc"); tab strip tabs as "caption\ttool tip" lines.
  const char* items = "";
  int help_context = 0;
  int interval = 0;            // timers, milliseconds
  int max_length = 0;          // text boxes, 0 no limit
};

// One page of the main form: a frame that is element `page` of its own control array.
struct PageSpec {
  int page = 0;
  const char* frame = "";      // name of the frame's control array
  const char* caption = "";    // title shown on the frame ("" none)
  int help_context = 0;
  bool wide = false;           // wide pages hide the side picture and use the whole width
  std::span<const ControlSpec> controls;
};

}  // namespace tessary::wizard
