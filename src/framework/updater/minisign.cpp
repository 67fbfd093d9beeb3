/*
 * Reads public keys and signatures and checks a file against them with libsodium. Both parsers
 * bring the text into its plain form, split it into lines, decode the Base64 lines and copy fixed
 * byte ranges out of them. verify_file then compares key ids, hashes the file in pieces and checks
 * two signatures with the same key, one over the hash and one over the first signature and the
 * comment. The library must be initialised before use, so base64 and verify_file go through
 * sodium_ready.
 */
#include "framework/updater/minisign.h"

#include <sodium.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace rdz::framework::updater {
namespace {

constexpr const char* kUntrusted = "untrusted comment:";
constexpr const char* kTrusted = "trusted comment: ";

// sodium_init gives 0 on the first success and 1 when it was already done, so only a negative
// value is a failure.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Decodes the whole text or nothing, skipping whitespace. Base64 makes three bytes from four
// characters, so a buffer as long as the text is large enough and is cut to the real length
// afterwards.
std::optional<std::vector<std::uint8_t>> base64(const std::string& text) {
  if (!sodium_ready()) return std::nullopt;
  std::vector<std::uint8_t> out(text.size());
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, the decoder stops at a foreign character and still reports success, so
  // end must be compared with the end of the text.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Dropping carriage returns and empty lines lets CRLF files and trailing newlines pass the line
// counts that the parsers require.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

// Plain text is known by its first comment line. If decoding does not lead to such a line, the
// input comes back unchanged, so a bare Base64 key line still reaches parse_public_key intact.
std::string signature_text(const std::string& text) {
  if (starts_with(text, kUntrusted)) return text;
  auto decoded = base64(text);
  if (!decoded) return text;
  std::string out(decoded->begin(), decoded->end());
  return starts_with(out, kUntrusted) ? out : text;
}

Result<PublicKey> parse_public_key(const std::string& given) {
  auto lines = lines_of(signature_text(given));
  if (!lines.empty() && starts_with(lines[0], kUntrusted)) lines.erase(lines.begin());
  if (lines.size() != 1) return err("the update key is not a public-key file");
  auto bytes = base64(lines[0]);
  // The 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key, hence the offsets 2
  // and 10 below.
  if (!bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd')
    return err("the update key is not an Ed25519 public key");
  PublicKey key;
  std::memcpy(key.id.data(), bytes->data() + 2, 8);
  std::memcpy(key.key.data(), bytes->data() + 10, 32);
  return key;
}

Result<Signature> parse_signature(const std::string& given) {
  auto lines = lines_of(signature_text(given));
  if (lines.size() != 4 || !starts_with(lines[0], kUntrusted) || !starts_with(lines[2], kTrusted))
    return err("the update's signature is not a signature file");
  auto sig = base64(lines[1]);
  auto global = base64(lines[3]);
  // The first blob is 2 + 8 + 64 = 74 bytes: algorithm, key id and signature. The second is a bare
  // 64-byte signature.
  if (!sig || sig->size() != 74 || !global || global->size() != 64)
    return err("the update's signature is not a signature file");
  // "Ed" signs the whole file, which would need it in memory; only the
  // hashed form is accepted.
  if ((*sig)[0] != 'E' || (*sig)[1] != 'D') return err("the update's signature uses an unsupported algorithm");
  Signature s;
  std::memcpy(s.key_id.data(), sig->data() + 2, 8);
  std::memcpy(s.signature.data(), sig->data() + 10, 64);
  // The prefix is cut off because the second signature covers only the text after it.
  s.trusted_comment = lines[2].substr(std::strlen(kTrusted));
  std::memcpy(s.global_signature.data(), global->data(), 64);
  return s;
}

Status verify_file(const std::string& path, const PublicKey& key, const Signature& signature) {
  if (!sodium_ready()) return err("the signature library could not start");
  // The id is a plain label that proves nothing; comparing it gives a clearer message for a wrong
  // key than a failed signature would.
  if (signature.key_id != key.id) return err("the update was signed with another key");
  std::ifstream in(path, std::ios::binary);
  if (!in) return err("cannot read the downloaded update");
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<char> chunk(1 << 16);
  // The last read usually comes up short and sets the fail bit, so gcount decides what is hashed
  // and only bad() means a real read error.
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    auto got = in.gcount();
    if (got > 0) crypto_generichash_update(&state, reinterpret_cast<unsigned char*>(chunk.data()), got);
  }
  if (in.bad()) return err("cannot read the downloaded update");
  unsigned char hash[crypto_generichash_BYTES_MAX];
  crypto_generichash_final(&state, hash, sizeof hash);
  if (crypto_sign_verify_detached(signature.signature.data(), hash, sizeof hash, key.key.data()) != 0)
    return err("the update's signature does not match");
  // Rebuilds the bytes the second signature was made over: the 64 signature bytes, then the
  // comment. This ties the comment to this one file.
  std::vector<std::uint8_t> signed_comment(signature.signature.begin(), signature.signature.end());
  signed_comment.insert(signed_comment.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), signed_comment.data(), signed_comment.size(),
                                  key.key.data()) != 0)
    return err("the update signature's trusted comment does not match");
  return ok();
}

}  // namespace rdz::framework::updater
