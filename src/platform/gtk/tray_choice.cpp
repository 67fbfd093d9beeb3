// Which tray the desktop has. An XEmbed tray manager announces itself by
// owning the screen's _NET_SYSTEM_TRAY_S<n> selection; panels that host
// StatusNotifierItems run a watcher on the session bus. Without either the
// program still runs: the icon is kept, shown nowhere, and the main window
// is the way in.
#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#undef Status
#undef None

#include <iostream>
#include <string>
#include <utility>

#include "platform/gtk/owned.h"
#include "platform/gtk/tray.h"

namespace rdz::platform::gtk {
namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr int kCallTimeoutMs = 2000;

bool xembed_tray_present() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  int screen = gdk_x11_screen_get_screen_number(gdk_display_get_default_screen(display));
  std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  return XGetSelectionOwner(x, XInternAtom(x, selection.c_str(), False)) != 0L;
}

bool watcher_present(GDBusConnection* bus) {
  GVariantPtr reply(g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner",
                                                g_variant_new("(s)", kWatcherName), G_VARIANT_TYPE("(b)"),
                                                G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr));
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply.get(), "(b)", &owned);
  return owned;
}

// The item on a desktop without a tray: it keeps what it is told, so the
// title and sign-out still work, and shows it nowhere.
class UnshownIcon : public TrayIcon {
 public:
  explicit UnshownIcon(TrayOptions options) : options_(std::move(options)) {}
  const std::string& id() const override { return options_.id; }
  Status set_title(const std::string& title) override {
    title_ = title;
    return ok();
  }
  Status set_tooltip(const std::string& tooltip) override {
    options_.tooltip = tooltip;
    return ok();
  }
  Status set_icon(const Image& icon) override {
    options_.icon = icon;
    return ok();
  }
  Status set_icon_as_template(bool on) override {
    options_.icon_as_template = on;
    return ok();
  }

 private:
  TrayOptions options_;
  std::string title_;
};

class NoTrays : public IconTrays {
 protected:
  Result<std::unique_ptr<TrayIcon>> make_icon(TrayOptions options) override {
    return std::unique_ptr<TrayIcon>(std::make_unique<UnshownIcon>(std::move(options)));
  }
};

}  // namespace

std::unique_ptr<Trays> make_desktop_trays() {
  if (xembed_tray_present()) return make_trays();
  GErrorPtr error;
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
  if (bus && watcher_present(bus.get())) return make_sni_trays(bus.get());
  std::cerr << "tray: this desktop has neither an XEmbed tray nor a StatusNotifierWatcher; "
               "the program is reached through its main window\n";
  return std::make_unique<NoTrays>();
}

}  // namespace rdz::platform::gtk
