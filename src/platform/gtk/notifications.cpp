// org.freedesktop.Notifications over GDBus. Every call goes to whoever owns
// the name at that moment, so a server that starts or is replaced later is
// found without a restart; a missing bus or server is an error answer.
#include "platform/gtk/notifications.h"

#include <gio/gio.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/owned.h"

namespace rdz::platform::gtk {
namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kCallTimeoutMs = 5000;

// One call on the session bus; `done` gets the reply or the error text.
using Answer = std::function<void(Result<GVariant*>)>;

struct Call {
  std::string method;
  GVariantPtr parameters;  // null for none
  const GVariantType* reply_type;
  Answer done;
};

void finish_call(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Call> call(static_cast<Call*>(data));
  GErrorPtr error;
  GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
  if (!reply) return call->done(err(error.message()));
  call->done(reply.get());
}

void bus_ready(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Call> call(static_cast<Call*>(data));
  GErrorPtr error;
  GObjectPtr<GDBusConnection> bus(g_bus_get_finish(result, error.out()));
  if (!bus) return call->done(err("session bus: " + error.message()));
  auto* raw = call.release();
  g_dbus_connection_call(bus.get(), kName, kPath, kInterface, raw->method.c_str(), raw->parameters.get(),
                         raw->reply_type, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, finish_call, raw);
}

// The parameters may be floating (g_variant_new); the call keeps them.
void call(std::string method, GVariant* parameters, const GVariantType* reply_type, Answer done) {
  auto* c = new Call{std::move(method), own_variant(parameters), reply_type, std::move(done)};
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, bus_ready, c);
}

class DBusNotificationServer : public NotificationServer {
 public:
  ~DBusNotificationServer() override {
    if (bus_ && subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
  }

  void on_default_action(Activated activated) override { activated_ = std::move(activated); }

  void capabilities(Capabilities done) override {
    call("GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"), [done = std::move(done)](Result<GVariant*> reply) {
      if (!reply) {
        done(err(reply.error()));
        return;
      }
      std::vector<std::string> caps;
      GVariantIter* iter = nullptr;
      const gchar* cap = nullptr;
      g_variant_get(*reply, "(as)", &iter);
      Owned<GVariantIter, g_variant_iter_free> held(iter);
      while (g_variant_iter_next(iter, "&s", &cap)) caps.emplace_back(cap);
      done(std::move(caps));
    });
  }

  void show(const std::string& app_name, const std::string& summary, const std::string& body, Shown done) override {
    // Texts that are not valid UTF-8 would make GVariant abort; the server
    // gets them with the bad bytes replaced instead.
    GCharPtr app(g_utf8_make_valid(app_name.c_str(), static_cast<gssize>(app_name.size())));
    GCharPtr sum(g_utf8_make_valid(summary.c_str(), static_cast<gssize>(summary.size())));
    GCharPtr text(g_utf8_make_valid(body.c_str(), static_cast<gssize>(body.size())));
    // The "default" action: a server that supports actions invokes it when
    // the user clicks the notification's body.
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&actions, "s", "default");
    g_variant_builder_add(&actions, "s", "");
    GVariant* parameters =
        g_variant_new("(susssasa{sv}i)", app.get(), 0u, "", sum.get(), text.get(), &actions, nullptr, -1);
    listen_for_actions();
    call("Notify", parameters, G_VARIANT_TYPE("(u)"), [this, done = std::move(done)](Result<GVariant*> reply) {
      if (!reply) return done(err(reply.error()));
      guint32 id = 0;
      g_variant_get(*reply, "(u)", &id);
      ours_.insert(id);
      done(ok());
    });
  }

 private:
  // Subscribes once to the server's ActionInvoked and NotificationClosed
  // signals, on the bus connection the calls use.
  void listen_for_actions() {
    if (listening_) return;
    listening_ = true;
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, bus_for_signals, this);
  }

  static void bus_for_signals(GObject*, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<DBusNotificationServer*>(data);
    GErrorPtr error;
    GObjectPtr<GDBusConnection> bus(g_bus_get_finish(result, error.out()));
    if (!bus) {
      self->listening_ = false;  // try again with the next notification
      return;
    }
    self->subscription_ = g_dbus_connection_signal_subscribe(bus.get(), nullptr, kInterface, nullptr, kPath, nullptr,
                                                             G_DBUS_SIGNAL_FLAGS_NONE, on_signal, self, nullptr);
    self->bus_ = std::move(bus);
  }

  static void on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                        GVariant* parameters, gpointer data) {
    auto* self = static_cast<DBusNotificationServer*>(data);
    std::string name(signal);
    if (name == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
      guint32 id = 0;
      const gchar* action = nullptr;
      g_variant_get(parameters, "(u&s)", &id, &action);
      // Another program's notification, or another action, is not ours to answer.
      if (self->ours_.count(id) == 0 || std::string(action) != "default") return;
      if (self->activated_) self->activated_();
    } else if (name == "NotificationClosed" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
      guint32 id = 0;
      guint32 reason = 0;
      g_variant_get(parameters, "(uu)", &id, &reason);
      self->ours_.erase(id);
    }
  }

  Activated activated_;
  std::set<guint32> ours_;
  bool listening_ = false;
  GObjectPtr<GDBusConnection> bus_;
  guint subscription_ = 0;
};

}  // namespace

std::unique_ptr<NotificationServer> make_notification_server() { return std::make_unique<DBusNotificationServer>(); }

}  // namespace rdz::platform::gtk
