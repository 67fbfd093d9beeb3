#pragma once
// How the overlay sees displays: each one named by its display key and
// measured by its whole area (panels and docks included), and how a window
// rectangle is matched to one of them.

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "overlay/records.h"
#include "platform/platform.h"

namespace rdz::overlay {

struct Display {
  std::string key;  // "<name>|<physical width>x<physical height>", "?" for no name
  Frame frame;
  bool operator==(const Display&) const = default;
};

std::string display_key(const platform::Monitor& monitor);
Frame frame_of(const platform::Monitor& monitor);
Display display_of(const platform::Monitor& monitor);

// Every display the window system reports, in its order.
std::vector<Display> list_displays(const platform::Platform& platform);

// The display a rectangle belongs to: the first whose area holds its centre
// (right and bottom edges outside), else the nearest by squared gap, ties to
// the earlier one. None only for an empty list.
std::optional<Display> frame_for_rect(const std::vector<Display>& displays, const Rect& rect);

// As frame_for_rect over every display, falling back to the display the
// window is on; "no monitor" when there is none at all.
Result<Display> frame_under(const platform::Platform& platform, const platform::Window& window, const Rect& rect);

// The window's outer rectangle in logical points.
Result<Rect> current_rect(const platform::Window& window);

}  // namespace rdz::overlay
