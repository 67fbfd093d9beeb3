// org.freedesktop.Notifications over GDBus. Every call goes to whoever owns
// the name at that moment, so a server that starts or is replaced later is
// found without a restart; a missing bus or server is an error answer.
#include "platform/gtk/notifications.h"

#include <gio/gio.h>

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
    GVariant* parameters =
        g_variant_new("(susssasa{sv}i)", app.get(), 0u, "", sum.get(), text.get(), nullptr, nullptr, -1);
    call("Notify", parameters, G_VARIANT_TYPE("(u)"), [done = std::move(done)](Result<GVariant*> reply) {
      if (!reply) done(err(reply.error()));
      else done(ok());
    });
  }
};

}  // namespace

std::unique_ptr<NotificationServer> make_notification_server() { return std::make_unique<DBusNotificationServer>(); }

}  // namespace rdz::platform::gtk
