#pragma once
// The desktop backend: GTK 3 windows with WebKitGTK views on X11 (XWayland on
// Wayland desktops, since the overlay needs global placement, the global
// cursor and input shapes), the Secret Service, logind and the screen saver
// over D-Bus, the X screen saver's idle time, GTK menus, the tray the
// desktop has and org.freedesktop.Notifications. The one header of the
// backend that the programs include; nothing of GTK shows through it.

#include "platform/desktop.h"

namespace rdz::platform::gtk {

// Opens the display and makes every service of this desktop. Fails with a
// clear text when there is no display.
Result<Desktop> make_desktop();

}  // namespace rdz::platform::gtk
