// The 27 pages of the main form, each a table of its controls.
#pragma once

#include "control_spec.h"

namespace tessary::wizard {

inline constexpr int kPageCount = 27;

// Main window layout, in pixels. Narrow pages sit right of the side picture; wide pages take the
// whole width and hide it. Page controls are placed relative to their page's frame.
inline constexpr int kFormWidth = 640, kFormHeight = 452;
inline constexpr forms::Rect kSidePicture{8, 8, 152, 384};
inline constexpr forms::Rect kNarrowFrame{168, 8, 464, 384};
inline constexpr forms::Rect kWideFrame{8, 8, 624, 384};
inline constexpr int kButtonRowTop = 408, kButtonHeight = 30;

// The page with that number (0 to 26).
const PageSpec& Page(int number);

// Each page's table, defined beside the other pages of its group.
extern const PageSpec kPage00, kPage01, kPage02, kPage03, kPage04, kPage05, kPage06, kPage07,
    kPage08, kPage09, kPage10, kPage11, kPage12, kPage13, kPage14, kPage15, kPage16, kPage17,
    kPage18, kPage19, kPage20, kPage21, kPage22, kPage23, kPage24, kPage25, kPage26;

}  // namespace tessary::wizard
