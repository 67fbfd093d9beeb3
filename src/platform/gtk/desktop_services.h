#pragma once
// The desktop forms of the secret store (Secret Service through libsecret),
// the session signals (logind and the screen saver over D-Bus), idle time
// (the X screen saver extension) and menu items (GTK menu items).

#include <memory>

#include "platform/app_menu.h"
#include "platform/idle.h"
#include "platform/secret_store.h"
#include "platform/session_signals.h"

typedef struct _GtkWidget GtkWidget;

namespace rdz::platform::gtk {

std::unique_ptr<SecretStore> make_secret_store();
std::unique_ptr<SessionSignals> make_session_signals();
// Needs the GDK display to be open (make_platform).
std::unique_ptr<IdleClock> make_idle_clock();
std::unique_ptr<Menus> make_menus();

// The toolkit widget of an item made by make_menus(), for menus built on this
// platform (the tray's); null for any other item.
GtkWidget* menu_item_widget(MenuItem& item);

}  // namespace rdz::platform::gtk
