/*
 * Builds the list of addresses that may be opened and tests a URL against it. allow_list turns the
 * settings into exact entries and one origin; allowed accepts a URL that equals an entry or whose
 * scheme and authority are that origin, whatever path follows. authority_of and lower_ascii treat
 * the configured address and the tested URL alike, so both sides compare in the same form. A
 * backend address that fails a check in origin_of gives an empty origin, and then just the exact
 * entries pass.
 */
#include "links/allow_list.h"

#include <algorithm>

namespace rdz::links {
namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kHttp = "http://";
constexpr std::string_view kMailto = "mailto:";
constexpr std::string_view kTermsPath = "/terms";
constexpr std::string_view kPrivacyPath = "/privacy";
constexpr std::string_view kForbiddenBytes = "\"<>\\^`|";
constexpr std::string_view kLoopbackHosts[] = {"127.0.0.1", "localhost", "[::1]"};

// Controls, space, DEL and the characters that are never literal in a URL.
// Bytes of multi-byte UTF-8 pass.
bool safe_bytes(std::string_view url) {
  return std::all_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative without this cast and fail
    // the lower bound.
    auto b = static_cast<unsigned char>(c);
    return b >= 0x21 && b != 0x7F && kForbiddenBytes.find(c) == std::string_view::npos;
  });
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The text after the scheme up to the first "/", "?" or "#".
std::string_view authority_of(std::string_view rest) {
  return rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
}

bool loopback(std::string_view authority) {
  return std::any_of(std::begin(kLoopbackHosts), std::end(kLoopbackHosts), [&](std::string_view host) {
    // Equality is tested first, so a longer authority that starts with the host has a character at
    // host.size(). Requiring ":" there admits "localhost:8080" but not "localhostage".
    return authority == host || (authority.starts_with(host) && authority[host.size()] == ':');
  });
}

std::string origin_of(const framework::Settings& settings) {
  std::string_view url = settings.backend_url;
  std::string_view scheme;
  if (url.starts_with(kHttps)) {
    scheme = kHttps;
  } else if (url.starts_with(kHttp) && !settings.release()) {
    scheme = kHttp;
  } else {
    return {};
  }
  auto authority = lower_ascii(authority_of(url.substr(scheme.size())));
  if (authority.empty() || authority.find('@') != std::string::npos || !safe_bytes(authority)) return {};
  if (scheme == kHttp && !loopback(authority)) return {};
  return std::string(scheme) + authority;
}

// Keeps the joined addresses from getting a double slash: "site//" becomes "site", then
// "site/terms".
std::string without_trailing_slashes(std::string_view url) {
  while (url.ends_with('/')) url.remove_suffix(1);
  return std::string(url);
}

}  // namespace

AllowList allow_list(const framework::Settings& settings) {
  AllowList list;
  if (!settings.legal_url.empty()) {
    auto site = without_trailing_slashes(settings.legal_url);
    list.exact.push_back(site + std::string(kTermsPath));
    list.exact.push_back(site + std::string(kPrivacyPath));
  }
  if (!settings.download_url.empty()) list.exact.push_back(settings.download_url);
  if (!settings.support_email.empty()) list.exact.push_back(std::string(kMailto) + settings.support_email);
  list.origin = origin_of(settings);
  return list;
}

bool allowed(std::string_view url, const AllowList& list) {
  // Exact entries skip the scheme and byte checks below, which is how a mailto address can pass.
  if (std::find(list.exact.begin(), list.exact.end(), url) != list.exact.end()) return true;
  if (list.origin.empty()) return false;

  auto scheme_end = list.origin.find("://");
  if (scheme_end == std::string::npos) return false;
  std::string_view origin = list.origin;
  std::string_view scheme = origin.substr(0, scheme_end + 3);
  // The scheme must be written in lower case, as the backend's address is.
  if (!url.starts_with(scheme) || !safe_bytes(url)) return false;

  auto authority = authority_of(url.substr(scheme.size()));
  // User information could make the address look like the backend's while
  // naming another host.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
  // The port is part of the comparison: a URL that spells out ":443" does not match an origin
  // without it.
  return lower_ascii(authority) == origin.substr(scheme.size());
}

}  // namespace rdz::links
