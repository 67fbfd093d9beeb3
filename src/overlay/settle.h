#pragma once
// After the user drags the overlay: wait until the moves stop, then settle
// the drop (a stack snaps to the nearer side edge, a bar stays, a desk
// overlay takes back the size the user gave it on that display), record the
// place for that display and style, save at once and tell every window the
// corner it now stands in.

#include <chrono>

#include "platform/platform.h"

namespace rdz::overlay {

class Overlay;

inline constexpr std::chrono::milliseconds kSettleDelay{300};

// The overlay window's event hook: moves may start a settling, losing focus
// ends key focus.
void on_overlay_window_event(Overlay& overlay, const platform::WindowEvent& event);

// Tells the program's own moves from the user's and settles 300 ms after the
// user's last one.
void on_overlay_moved(Overlay& overlay);

// Settles the overlay where it stands now; every failure ends it silently.
void settle_drop(Overlay& overlay);

}  // namespace rdz::overlay
