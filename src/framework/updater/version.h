#pragma once
// Release versions as the update manifest writes them: MAJOR.MINOR.PATCH with
// an optional pre-release ("1.4.0-beta.2") and build metadata, which is ignored.

#include <compare>
#include <optional>
#include <string>
#include <vector>

namespace rdz::framework::updater {

struct Version {
  unsigned long major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre;  // dot-separated identifiers; empty for a release
};

// Strict: no leading "v", no leading zeros, no empty parts. A version that does
// not parse is never offered.
std::optional<Version> parse_version(const std::string& text);

// Semantic-version precedence: a pre-release sorts before its release,
// numeric identifiers before alphanumeric ones.
std::strong_ordering compare(const Version& a, const Version& b);

// Only a strictly newer release is offered: equal or older is no update, so a
// manifest can never move an installed copy backwards.
bool is_newer(const std::string& candidate, const std::string& running);

}  // namespace rdz::framework::updater
