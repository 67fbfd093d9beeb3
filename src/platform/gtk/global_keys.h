#pragma once
// The desktop form of system-wide key grabs: X11 key grabs on the root
// window through keybinder-3.0, on the GTK main loop.

#include <memory>

#include "platform/global_keys.h"

namespace rdz::platform::gtk {

// Needs the display that make_platform opened.
std::unique_ptr<GlobalKeys> make_global_keys();

}  // namespace rdz::platform::gtk
