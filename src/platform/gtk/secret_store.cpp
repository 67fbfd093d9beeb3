// The keychain on Linux: the desktop's Secret Service (gnome-keyring,
// KeePassXC, KWallet's bridge) through libsecret's service API. The service
// API talks to the Secret Service only; nothing ever falls back to a file.
#include <libsecret/secret.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/gtk/desktop_services.h"
#include "platform/gtk/owned.h"

namespace rdz::platform::gtk {
namespace {

// Reads, writes and removes secrets filed under a service and account pair, without blocking the
// caller. Each operation moves its callback to the heap, starts a libsecret call with a schema
// from schema_for and a table from attributes, and answers the callback from the completion
// lambda. Those lambdas work only on the callback they are handed, not on the store object, whose
// one piece of state is the schema cache.
constexpr const char* kAttrService = "service";
constexpr const char* kAttrAccount = "account";
constexpr const char* kContentType = "text/plain";

class SecretServiceStore : public SecretStore {
 public:
  void lookup(const std::string& service, const std::string& account, Found done) override {
    // The lambda has to convert to a plain C function pointer and so cannot capture; the callback
    // travels as user data, and the unique_ptr in the lambda frees it on every return.
    auto* job = new Found(std::move(done));
    secret_service_lookup(
        nullptr, schema_for(service), attributes(service, account).get(), nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Found> done(static_cast<Found*>(data));
          GErrorPtr error;
          Owned<SecretValue, secret_value_unref> value(secret_service_lookup_finish(nullptr, result, error.out()));
          // The error is tested before the value because a null value alone means there is no such
          // item, which is answered with an empty optional, not a failure.
          if (error) return (*done)(err(error.message("reading the keychain failed")));
          if (!value) return (*done)(std::optional<std::string>{});
          gsize length = 0;
          const gchar* bytes = secret_value_get(value.get(), &length);
          // The explicit length keeps a zero byte inside the secret, and the check below then
          // rejects it: the three bytes a, zero, b end in the error instead of arriving cut short
          // as a.
          std::string text(bytes ? bytes : "", bytes ? length : 0);
          if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
            return (*done)(err("the stored secret is not valid UTF-8"));
          (*done)(std::optional<std::string>{std::move(text)});
        },
        job);
  }

  void store(const std::string& service, const std::string& account, const std::string& secret, Done done) override {
    auto* job = new Done(std::move(done));
    Owned<SecretValue, secret_value_unref> value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), kContentType));
    // Labels are what keyring managers show; the key names the item, the
    // value never appears in it.
    std::string label = service + " " + account;
    // An item already stored with the same attributes is updated, so storing twice for one service
    // and account leaves the newer secret.
    secret_service_store(
        nullptr, schema_for(service), attributes(service, account).get(), SECRET_COLLECTION_DEFAULT, label.c_str(),
        value.get(), nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Done> done(static_cast<Done*>(data));
          GErrorPtr error;
          // The fallback text covers a FALSE result that came without an error.
          if (!secret_service_store_finish(nullptr, result, error.out()) || error)
            return (*done)(err(error.message("writing to the keychain failed")));
          (*done)(ok());
        },
        job);
  }

  void clear(const std::string& service, const std::string& account, Done done) override {
    auto* job = new Done(std::move(done));
    secret_service_clear(
        nullptr, schema_for(service), attributes(service, account).get(), nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Done> done(static_cast<Done*>(data));
          GErrorPtr error;
          // FALSE without an error means there was no such item: fine.
          (void)secret_service_clear_finish(nullptr, result, error.out());
          // Only the error decides, so clearing an account that has no item still answers ok.
          if (error) return (*done)(err(error.message("removing from the keychain failed")));
          (*done)(ok());
        },
        job);
  }

 private:
  using Attributes = Owned<GHashTable, g_hash_table_unref>;
  using Schema = Owned<SecretSchema, secret_schema_unref>;

  static Attributes attributes(const std::string& service, const std::string& account) {
    // The table frees its keys and values with g_free, so even the constant attribute names must
    // be inserted as g_strdup copies.
    Attributes table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    g_hash_table_insert(table.get(), g_strdup(kAttrService), g_strdup(service.c_str()));
    g_hash_table_insert(table.get(), g_strdup(kAttrAccount), g_strdup(account.c_str()));
    return table;
  }

  // The schema is named after the application, so our lookups match only
  // items this program wrote.
  const SecretSchema* schema_for(const std::string& service) {
    auto it = schemas_.find(service);
    if (it != schemas_.end()) return it->second.get();
    // The null ends the variadic list of attribute name and type pairs. Both names must match the
    // keys that attributes() fills in.
    Schema schema(secret_schema_new(service.c_str(), SECRET_SCHEMA_NONE, kAttrService, SECRET_SCHEMA_ATTRIBUTE_STRING,
                                    kAttrAccount, SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr));
    return schemas_.emplace(service, std::move(schema)).first->second.get();
  }

  // Keyed by service name, with entries kept until the store is destroyed. Map nodes do not move,
  // so a schema pointer already handed out stays valid when another service is added.
  std::map<std::string, Schema> schemas_;
};

}  // namespace

std::unique_ptr<SecretStore> make_secret_store() { return std::make_unique<SecretServiceStore>(); }

}  // namespace rdz::platform::gtk
