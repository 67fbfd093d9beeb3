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
    g_cancellable_cancel(cancel_);
    unsubscribe();
    g_object_unref(cancel_);
  }

  void watch(std::function<void(SessionChange)> on_change) override {
    // A second watch replaces the first, subscriptions and all.
    unsubscribe();
    handler_ = std::move(on_change);
    g_bus_get(G_BUS_TYPE_SYSTEM, cancel_, &DBusSessionSignals::system_ready, this);
    g_bus_get(G_BUS_TYPE_SESSION, cancel_, &DBusSessionSignals::session_ready, this);
  }

 private:
  struct Subscription {
    GDBusConnection* bus;
    guint id;
  };

  void unsubscribe() {
    for (auto& s : subscriptions_) {
      g_dbus_connection_signal_unsubscribe(s.bus, s.id);
      g_object_unref(s.bus);
    }
    subscriptions_.clear();
  }

  void subscribe(GDBusConnection* bus, const char* sender, const char* interface, const char* member,
                 const char* path, GDBusSignalCallback callback) {
    guint id = g_dbus_connection_signal_subscribe(bus, sender, interface, member, path, nullptr,
                                                  G_DBUS_SIGNAL_FLAGS_NONE, callback, this, nullptr);
    subscriptions_.push_back({G_DBUS_CONNECTION(g_object_ref(bus)), id});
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

  static GDBusConnection* finish_bus(GAsyncResult* result, const char* which) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    if (!bus) {
      if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        std::cerr << "presence: the " << which << " bus is unavailable, its signals are skipped: "
                  << (error ? error->message : "unknown error") << "\n";
      if (error) g_error_free(error);
    }
    return bus;
  }

  static void system_ready(GObject*, GAsyncResult* result, gpointer data) {
    GDBusConnection* bus = finish_bus(result, "system");
    if (!bus) return;
    auto* self = static_cast<DBusSessionSignals*>(data);
    self->subscribe(bus, kLogin, kLoginManager, "PrepareForSleep", kLoginPath,
                    [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, gpointer data) {
                      bool going = false;
                      if (!read_flag(parameters, &going)) return;
                      static_cast<DBusSessionSignals*>(data)->deliver(going ? SessionChange::sleep
                                                                            : SessionChange::wake);
                    });
    // Lock and Unlock go to our own session's object, whose path logind
    // tells us. "auto" is the caller's session, or the user's graphical one
    // when the program was started outside any session (a user service).
    g_dbus_connection_call(bus, kLogin, kLoginPath, kLoginManager, "GetSession",
                           g_variant_new("(s)", "auto"),
                           G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, self->cancel_,
                           &DBusSessionSignals::session_path_ready, self);
    g_object_unref(bus);
  }

  static void session_path_ready(GObject* source, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (!reply) {
      if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        std::cerr << "presence: no login session to watch for locking, skipped: "
                  << (error ? error->message : "unknown error") << "\n";
      if (error) g_error_free(error);
      return;
    }
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    auto* self = static_cast<DBusSessionSignals*>(data);
    GDBusConnection* bus = G_DBUS_CONNECTION(source);
    self->subscribe(bus, kLogin, kLoginSession, "Lock", path,
                    [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant*, gpointer data) {
                      static_cast<DBusSessionSignals*>(data)->deliver(SessionChange::locked);
                    });
    self->subscribe(bus, kLogin, kLoginSession, "Unlock", path,
                    [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant*, gpointer data) {
                      static_cast<DBusSessionSignals*>(data)->deliver(SessionChange::unlocked);
                    });
    g_variant_unref(reply);
  }

  static void session_ready(GObject*, GAsyncResult* result, gpointer data) {
    GDBusConnection* bus = finish_bus(result, "session");
    if (!bus) return;
    auto* self = static_cast<DBusSessionSignals*>(data);
    // Any object path: KDE's screen saver also answers under /ScreenSaver.
    for (const auto& saver : kScreenSavers)
      self->subscribe(bus, saver.name, saver.interface, "ActiveChanged", nullptr,
                      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, gpointer data) {
                        bool active = false;
                        if (!read_flag(parameters, &active)) return;
                        static_cast<DBusSessionSignals*>(data)->deliver(
                            active ? SessionChange::locked : SessionChange::unlocked);
                      });
    g_object_unref(bus);
  }

  GCancellable* cancel_;
  std::function<void(SessionChange)> handler_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace

std::unique_ptr<SessionSignals> make_session_signals() { return std::make_unique<DBusSessionSignals>(); }

}  // namespace rdz::platform::gtk
