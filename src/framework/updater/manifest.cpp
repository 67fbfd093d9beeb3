/*
 * Turns the manifest's JSON text into a Release, checking field by field and stopping at the first
 * problem with its own message. Version, address and signature are required, while notes and date
 * may be empty. The signature is only brought into text form here; parse_signature and verify_file
 * judge it later.
 */
#include "framework/updater/manifest.h"

#include <nlohmann/json.hpp>

#include "framework/updater/minisign.h"
#include "framework/updater/version.h"

namespace rdz::framework::updater {
namespace {

// A missing key and a value of another type both give an empty string, so a version written as the
// number 2 counts as missing.
std::string text_or_empty(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Result<Release> parse_manifest(const std::string& text, const std::string& platform) {
  // The last argument turns exceptions off; malformed text then gives a discarded value, which the
  // next line tests.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return err("the update manifest is not a JSON object");
  Release release;
  release.version = text_or_empty(doc, "version");
  if (!parse_version(release.version)) return err("the update manifest has no valid version");
  release.notes = text_or_empty(doc, "notes");
  release.pub_date = text_or_empty(doc, "pub_date");
  auto platforms = doc.find("platforms");
  if (platforms == doc.end() || !platforms->is_object()) return err("the update manifest lists no platforms");
  auto entry = platforms->find(platform);
  if (entry == platforms->end() || !entry->is_object()) return err("the update manifest has no entry for " + platform);
  release.url = text_or_empty(*entry, "url");
  if (release.url.rfind("https://", 0) != 0) return err("the update archive's address is not https");
  auto signature = text_or_empty(*entry, "signature");
  if (signature.empty()) return err("the update manifest has no signature for " + platform);
  release.signature = signature_text(signature);
  return release;
}

}  // namespace rdz::framework::updater
