#pragma once
// How a native list box answers its selection keys and the mouse wheel.
// The backends whose list widget differs model it with these rules; the
// keys' selection counts as the user's own and raises ItemSelected.

#include <algorithm>
#include <optional>

#include "toolkit/event.h"

namespace molvane::toolkit {

// Rows that one notch of the mouse wheel scrolls the list by.
inline constexpr int kWheelRows = 3;

// The item that `key` selects in a list of `count` items showing
// `page_rows` whole rows, from `selection` (-1 for none): the arrows move
// by one item, Page Up and Page Down by a page less one row, so that the
// last row stays in sight, Home and End to the ends. Nothing for any other
// key, or for an empty list.
[[nodiscard]] constexpr std::optional<int> SelectionAfterKey(int key, int selection, int count,
                                                             int page_rows) {
  if (count <= 0) return std::nullopt;
  const int step = std::max(1, page_rows - 1);
  const int last = count - 1;
  const bool none = selection < 0;
  int target = 0;
  switch (key) {
    case kKeyUp:
      target = none ? 0 : selection - 1;
      break;
    case kKeyDown:
      target = none ? 0 : selection + 1;
      break;
    case kKeyPageUp:
      target = none ? 0 : selection - step;
      break;
    case kKeyPageDown:
      target = none ? step : selection + step;
      break;
    case kKeyHome:
      target = 0;
      break;
    case kKeyEnd:
      target = last;
      break;
    default:
      return std::nullopt;
  }
  return std::clamp(target, 0, last);
}

}  // namespace molvane::toolkit
