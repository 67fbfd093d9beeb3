#pragma once
// Preparing the overlay window at start and the six commands the overlay
// page (and the panel and main window) call. The overlay page lays itself out
// and says how large the window must be, where its interactive areas are,
// whether it is visible and in which style; the answer is the corner the
// window stands in.

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "overlay/records.h"

namespace rdz::overlay {

class Overlay;

// Makes the overlay window a floating panel with click-through on, loads the
// layout file and hooks the window's events. The window stays hidden and
// unplaced until the first overlay_layout.
Status setup(Overlay& overlay);

// Sizes, places and shows or hides the overlay. Only the first layout of a
// run and a change of style choose a place; every other layout resizes the
// window around the corner it stands in. Records nothing.
Result<CornerReply> overlay_layout(Overlay& overlay, double width, double height, std::vector<HitRect> rects,
                                   bool visible, const std::optional<std::string>& style);

// Puts the overlay at its style's default place on its display, records and
// saves that place and announces the corner.
Result<CornerReply> overlay_reset_position(Overlay& overlay);

// Applies a size the user chose (within 120 × 48 to 900 × 600 and the
// display), records it as this display's desk size, and saves 400 ms later.
Result<UserSize> overlay_user_resize(Overlay& overlay, double width, double height);

// Forgets the user size, here and in this display's desk record, and saves.
Status overlay_clear_user_size(Overlay& overlay);

std::optional<UserSize> overlay_user_size(Overlay& overlay);

Status overlay_set_key_focus(Overlay& overlay, bool on);

}  // namespace rdz::overlay
