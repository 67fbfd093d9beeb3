#pragma once
// The desktop platform: GTK 3 windows with WebKitGTK views on X11 (XWayland on
// Wayland desktops, since the overlay needs global placement, the global
// cursor and input shapes).

#include <memory>

#include "platform/platform.h"

namespace rdz::platform::gtk {

// Opens the display; fails with a clear text when there is none.
Result<std::unique_ptr<Platform>> make_platform();

}  // namespace rdz::platform::gtk
