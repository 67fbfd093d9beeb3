#pragma once
// The desktop's tray: an XEmbed status icon (GtkStatusIcon), which reports
// left and right clicks and where the icon sits.

#include <memory>

#include "platform/tray.h"

namespace rdz::platform::gtk {

// Needs the GDK display to be open (make_platform).
std::unique_ptr<Trays> make_trays();

}  // namespace rdz::platform::gtk
