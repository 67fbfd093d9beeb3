#pragma once
// A tiny key/value store in the user's keychain, for the signed-in session
// of the pages' backend client. One item per key: the service is the
// application identifier, the account is the key, the secret is the value.
// Nothing is cached here; every call goes to the keychain.
//
// The keychain may have to ask the user to unlock it, so the calls answer
// through a callback on the main loop instead of blocking it. Each call
// answers exactly once.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/secret_store.h"

namespace rdz::secure_store {

using GetReply = std::function<void(Result<std::optional<std::string>>)>;
using Reply = std::function<void(Status)>;

struct Keychain {
  platform::SecretStore& store;
  std::string service;  // the application identifier
};

// The stored text, nullopt when nothing is stored under the key, or the
// keychain's error text.
// The only keys pages may use: the backend client's session key for the
// configured backend ("sb-<first label of its host>-auth-token") and its
// sign-in code verifier (that key + "-code-verifier"). Every window runs a
// backend client on the one stored session, so nothing else belongs here.
std::vector<std::string> session_keys(const std::string& backend_url);
Status check_key(const std::vector<std::string>& allowed, const std::string& key);

void secure_get(const Keychain& keychain, const std::string& key, GetReply reply);
// Creates the item or replaces its value.
void secure_set(const Keychain& keychain, const std::string& key, const std::string& value, Reply reply);
// Removing a key that holds nothing succeeds.
void secure_remove(const Keychain& keychain, const std::string& key, Reply reply);

}  // namespace rdz::secure_store
