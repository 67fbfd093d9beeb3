#pragma once
// Update signatures in the minisign formats: Ed25519 over the BLAKE2b-512
// hash of the file ("ED" signatures), with a signed trusted comment. The
// public key setting is the Base64 text of the two-line public-key file.

#include <array>
#include <cstdint>
#include <string>

#include "base/result.h"

namespace rdz::framework::updater {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};  // over BLAKE2b-512 of the file
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};  // over signature || trusted comment
};

// A signature or key file's text as given, or decoded when it came as Base64.
std::string signature_text(const std::string& text);

// Either the key file's text or its Base64 form (the setting).
Result<PublicKey> parse_public_key(const std::string& text);
// Either the .minisig text or its Base64 form (the manifest).
Result<Signature> parse_signature(const std::string& text);

// Checks the file at path before anything uses it: key id, the file's
// signature and the trusted comment's signature.
Status verify_file(const std::string& path, const PublicKey& key, const Signature& signature);

}  // namespace rdz::framework::updater
