// Away and back on Linux, over D-Bus:
//   logind's PrepareForSleep(true/false) on the system bus: sleep, wake;
//   the user's logind session Lock / Unlock: locked, unlocked;
//   the screen saver's ActiveChanged(true/false) on the session bus, under
//   its freedesktop and GNOME names: locked, unlocked.
// Each subscription names its sender, so only the owner of the service's
// name can move the user away or back. A bus or service that is missing is
// reported once and skipped.
#include <gio/gio.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/desktop_services.h"
#include "platform/gtk/owned.h"

namespace rdz::platform::gtk {
namespace {

constexpr const char* kLogin = "org.freedesktop.login1";
constexpr const char* kLoginPath = "/org/freedesktop/login1";
constexpr const char* kLoginManager = "org.freedesktop.login1.Manager";
constexpr const char* kLoginSession = "org.freedesktop.login1.Session";

struct ScreenSaver {
  const char* name;
  const char* interface;
};
constexpr ScreenSaver kScreenSavers[] = {
    {"org.freedesktop.ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "org.gnome.ScreenSaver"},
};

class DBusSessionSignals : public SessionSignals {
 public:
  DBusSessionSignals() : cancel_(g_cancellable_new()) {}

  ~DBusSessionSignals() override {
    g_cancellable_cancel(cancel_.get());
    unsubscribe();
  }

  void watch(std::function<void(SessionChange)> on_change) override {
    // A second watch replaces the first, subscriptions and all.
    unsubscribe();
    handler_ = std::move(on_change);
    g_bus_get(G_BUS_TYPE_SYSTEM, cancel_.get(), &DBusSessionSignals::system_ready, this);
    g_bus_get(G_BUS_TYPE_SESSION, cancel_.get(), &DBusSessionSignals::session_ready, this);
  }

 private:
  struct Subscription {
    GObjectPtr<GDBusConnection> bus;
    guint id;
  };

  void unsubscribe() {
    for (auto& s : subscriptions_) g_dbus_connection_signal_unsubscribe(s.bus.get(), s.id);
    subscriptions_.clear();
  }

  void subscribe(GDBusConnection* bus, const char* sender, const char* interface, const char* member, const char* path,
                 GDBusSignalCallback callback) {
    guint id = g_dbus_connection_signal_subscribe(bus, sender, interface, member, path, nullptr,
                                                  G_DBUS_SIGNAL_FLAGS_NONE, callback, this, nullptr);
    subscriptions_.push_back({share(bus), id});
  }

  void deliver(SessionChange change) {
    if (handler_) handler_(change);
  }

  static bool read_flag(GVariant* parameters, bool* flag) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return false;
    gboolean value = FALSE;
    g_variant_get(parameters, "(b)", &value);
    *flag = value;
    return true;
  }

  static GObjectPtr<GDBusConnection> finish_bus(GAsyncResult* result, const char* which) {
    GErrorPtr error;
    GObjectPtr<GDBusConnection> bus(g_bus_get_finish(result, error.out()));
    if (!bus && !error.matches(G_IO_ERROR, G_IO_ERROR_CANCELLED))
      std::cerr << "presence: the " << which << " bus is unavailable, its signals are skipped: " << error.message()
                << "\n";
    return bus;
  }

  static void system_ready(GObject*, GAsyncResult* result, gpointer data) {
    auto bus = finish_bus(result, "system");
    if (!bus) return;
    auto* self = static_cast<DBusSessionSignals*>(data);
    self->subscribe(
        bus.get(), kLogin, kLoginManager, "PrepareForSleep", kLoginPath,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer data) {
          bool going = false;
          if (!read_flag(parameters, &going)) return;
          static_cast<DBusSessionSignals*>(data)->deliver(going ? SessionChange::sleep : SessionChange::wake);
        });
    // Lock and Unlock go to our own session's object, whose path logind
    // tells us. "auto" is the caller's session, or the user's graphical one
    // when the program was started outside any session (a user service).
    g_dbus_connection_call(bus.get(), kLogin, kLoginPath, kLoginManager, "GetSession", g_variant_new("(s)", "auto"),
                           G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, self->cancel_.get(),
                           &DBusSessionSignals::session_path_ready, self);
  }

  static void session_path_ready(GObject* source, GAsyncResult* result, gpointer data) {
    GErrorPtr error;
    GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
    if (!reply) {
      if (!error.matches(G_IO_ERROR, G_IO_ERROR_CANCELLED))
        std::cerr << "presence: no login session to watch for locking, skipped: " << error.message() << "\n";
      return;
    }
    const gchar* path = nullptr;
    g_variant_get(reply.get(), "(&o)", &path);
    auto* self = static_cast<DBusSessionSignals*>(data);
    GDBusConnection* bus = G_DBUS_CONNECTION(source);
    self->subscribe(bus, kLogin, kLoginSession, "Lock", path,
                    [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                       gpointer data) { static_cast<DBusSessionSignals*>(data)->deliver(SessionChange::locked); });
    self->subscribe(bus, kLogin, kLoginSession, "Unlock", path,
                    [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                       gpointer data) { static_cast<DBusSessionSignals*>(data)->deliver(SessionChange::unlocked); });
  }

  static void session_ready(GObject*, GAsyncResult* result, gpointer data) {
    auto bus = finish_bus(result, "session");
    if (!bus) return;
    auto* self = static_cast<DBusSessionSignals*>(data);
    // Any object path: KDE's screen saver also answers under /ScreenSaver.
    for (const auto& saver : kScreenSavers)
      self->subscribe(
          bus.get(), saver.name, saver.interface, "ActiveChanged", nullptr,
          [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
             gpointer data) {
            bool active = false;
            if (!read_flag(parameters, &active)) return;
            static_cast<DBusSessionSignals*>(data)->deliver(active ? SessionChange::locked : SessionChange::unlocked);
          });
  }

  GObjectPtr<GCancellable> cancel_;
  std::function<void(SessionChange)> handler_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace

std::unique_ptr<SessionSignals> make_session_signals() { return std::make_unique<DBusSessionSignals>(); }

}  // namespace rdz::platform::gtk
