#pragma once
// The overlay as a floating panel: it floats above other windows on every
// workspace and never takes focus from the window the user works in, except
// while its page asks for keyboard focus (a quick reply, the mini chat).

#include "base/result.h"
#include "platform/platform.h"

namespace rdz::overlay {
class Overlay;
}

namespace rdz::overlay::panel {

// Makes the overlay window a floating panel. Called once, by setup.
Status convert(Overlay& overlay, platform::Window& window);

}  // namespace rdz::overlay::panel

namespace rdz::overlay {

// Lets the overlay take key focus, or stops it taking keys. On takes focus
// once however often it is asked; off never hands focus to another window.
Status set_key_focus_now(Overlay& overlay, bool on);

// Stops key focus when the page had asked for it.
void release_key(Overlay& overlay);

// Shows or hides the overlay. Hiding first stops key focus and saves the
// layout, and stops the cursor poll from acting for a window that is away.
Status set_shown(Overlay& overlay, bool visible);

}  // namespace rdz::overlay
