/*
 * Builds the desktop's set of services one by one, display first, and hands the whole set to the
 * caller.
 */
#include "platform/gtk/desktop.h"

#include "platform/gtk/desktop_services.h"
#include "platform/gtk/global_keys.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/notifications.h"
#include "platform/gtk/tray.h"

namespace rdz::platform::gtk {

Result<Desktop> make_desktop() {
  auto platform = make_platform();
  // Without a display no other service is made.
  if (!platform) return err(platform.error());
  Desktop desktop;
  desktop.platform = std::move(*platform);
  desktop.secrets = make_secret_store();
  desktop.session_signals = make_session_signals();
  // These two need the display that make_platform opened.
  desktop.idle_clock = make_idle_clock();
  desktop.trays = make_desktop_trays();
  desktop.menus = make_menus();
  desktop.notifications = make_notification_server();
  // Keybinder grabs keys on the X display, so this too has to follow make_platform.
  desktop.global_keys = make_global_keys();
  return desktop;
}

}  // namespace rdz::platform::gtk
