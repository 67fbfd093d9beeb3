#include "secure_store.h"

#include <utility>

namespace rdz::secure_store {

// Errors go back to the caller unchanged and are never logged or retried:
// the page's storage adapter decides what a failure means, and neither keys
// nor values belong in a log.

std::vector<std::string> session_keys(const std::string& backend_url) {
  // scheme://[user@]host[:port]/...
  auto start = backend_url.find("://");
  if (start == std::string::npos) return {};
  std::string host = backend_url.substr(start + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  if (!host.empty() && host[0] == '[') return {};
  host = host.substr(0, host.find(':'));
  std::string label = host.substr(0, host.find('.'));
  if (label.empty()) return {};
  std::string key = "sb-" + label + "-auth-token";
  return {key, key + "-code-verifier"};
}

Status check_key(const std::vector<std::string>& allowed, const std::string& key) {
  for (const auto& k : allowed)
    if (k == key) return ok();
  return err("that key is not kept in the keychain");
}

void secure_get(const Keychain& keychain, const std::string& key, GetReply reply) {
  keychain.store.lookup(keychain.service, key, std::move(reply));
}

void secure_set(const Keychain& keychain, const std::string& key, const std::string& value, Reply reply) {
  keychain.store.store(keychain.service, key, value, std::move(reply));
}

void secure_remove(const Keychain& keychain, const std::string& key, Reply reply) {
  keychain.store.clear(keychain.service, key, std::move(reply));
}

}  // namespace rdz::secure_store
