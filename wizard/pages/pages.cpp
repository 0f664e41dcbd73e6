/*
 * Looks up a page's table by number through a static array that holds the address of each of the
 * 27 page definitions, in page order.
 */
#include "pages.h"

#include <array>
#include <stdexcept>

namespace tessary::wizard {

const PageSpec& Page(int number) {
  static const std::array<const PageSpec*, kPageCount> pages = {
      &kPage00, &kPage01, &kPage02, &kPage03, &kPage04, &kPage05, &kPage06, &kPage07, &kPage08,
      &kPage09, &kPage10, &kPage11, &kPage12, &kPage13, &kPage14, &kPage15, &kPage16, &kPage17,
      &kPage18, &kPage19, &kPage20, &kPage21, &kPage22, &kPage23, &kPage24, &kPage25, &kPage26};
  // Numbers outside 0 to 26 throw std::out_of_range.
  if (number < 0 || number >= kPageCount) throw std::out_of_range("no page " + std::to_string(number));
  return *pages[number];
}

}  // namespace tessary::wizard
