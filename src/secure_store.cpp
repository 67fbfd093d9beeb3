#include "secure_store.h"

#include <utility>

namespace rdz::secure_store {

// Errors go back to the caller unchanged and are never logged or retried:
// the page's storage adapter decides what a failure means, and neither keys
// nor values belong in a log.

void secure_get(const Keychain& keychain, const std::string& key, GetReply reply) {
  keychain.store.lookup(keychain.service, key, std::move(reply));
}

void secure_set(const Keychain& keychain, const std::string& key, const std::string& value,
                Reply reply) {
  keychain.store.store(keychain.service, key, value, std::move(reply));
}

void secure_remove(const Keychain& keychain, const std::string& key, Reply reply) {
  keychain.store.clear(keychain.service, key, std::move(reply));
}

}  // namespace rdz::secure_store
