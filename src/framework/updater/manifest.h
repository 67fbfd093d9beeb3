#pragma once
// The update manifest on the static host:
//   {"version": "1.2.0", "notes": "...", "pub_date": "2025-05-01T10:00:00Z",
//    "platforms": {"linux-x86_64": {"url": "https://...", "signature": "<base64 .minisig>"}}}

#include <string>

#include "base/result.h"

namespace rdz::framework::updater {

inline constexpr const char* kPlatformKey = "linux-x86_64";

struct Release {
  std::string version;
  std::string notes;      // empty when the manifest has none
  std::string pub_date;   // as written; empty when missing
  std::string url;        // https only
  std::string signature;  // the signature file's text (decoded when it came as Base64)
};

// Fails on malformed JSON, a missing or unparsable version, a missing entry
// for this platform, or an archive address that is not https.
Result<Release> parse_manifest(const std::string& text, const std::string& platform = kPlatformKey);

}  // namespace rdz::framework::updater
