/*
 * Decides whether an offered version string is strictly newer than the running one. is_newer
 * parses both strings and orders the results with compare; if either does not parse, the answer is
 * false. parse_version cuts from the right, first the build metadata and then the pre-release,
 * which leaves three dotted numbers. compare relies on the identifier rules checked there, above
 * all on numeric identifiers without leading zeros.
 */
#include "framework/updater/version.h"

#include <cctype>
#include <charconv>

namespace rdz::framework::updater {
namespace {

bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::optional<unsigned long> number(const std::string& s) {
  // A lone "0" passes while "01" does not. A number too large for unsigned long fails in
  // from_chars below.
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  unsigned long value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    auto at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool identifier_ok(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return !(all_digits(s) && s.size() > 1 && s[0] == '0');
}

}  // namespace

std::optional<Version> parse_version(const std::string& text) {
  std::string core = text;
  // The "+" is cut first, so the hyphen in "1.0.0+a-b" is not taken for the start of a
  // pre-release.
  if (auto plus = core.find('+'); plus != std::string::npos) {
    for (const auto& id : split(core.substr(plus + 1), '.'))
      if (id.empty()) return std::nullopt;
    core.resize(plus);
  }
  Version v;
  if (auto dash = core.find('-'); dash != std::string::npos) {
    // split returns one empty piece for empty text, so "1.0.0-" fails the identifier check.
    v.pre = split(core.substr(dash + 1), '.');
    for (const auto& id : v.pre)
      if (!identifier_ok(id)) return std::nullopt;
    core.resize(dash);
  }
  auto parts = split(core, '.');
  if (parts.size() != 3) return std::nullopt;
  auto major = number(parts[0]), minor = number(parts[1]), patch = number(parts[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

std::strong_ordering compare(const Version& a, const Version& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  if (a.pre.empty() && b.pre.empty()) return std::strong_ordering::equal;
  if (a.pre.empty()) return std::strong_ordering::greater;
  if (b.pre.empty()) return std::strong_ordering::less;
  for (std::size_t i = 0; i < a.pre.size() && i < b.pre.size(); ++i) {
    const auto& x = a.pre[i];
    const auto& y = b.pre[i];
    bool xn = all_digits(x), yn = all_digits(y);
    if (xn && yn) {
      // Without leading zeros the longer number is the larger: "9" sorts before "10" by length 1
      // against 2. No conversion is needed, so identifiers of any length compare without overflow.
      if (auto c = x.size() <=> y.size(); c != 0) return c;
      if (auto c = x.compare(y) <=> 0; c != 0) return c;
    } else if (xn != yn) {
      return xn ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = x.compare(y) <=> 0; c != 0) {
      return c;
    }
  }
  // All shared identifiers are equal, so the longer list wins: "beta" sorts before "beta.1".
  return a.pre.size() <=> b.pre.size();
}

bool is_newer(const std::string& candidate, const std::string& running) {
  auto c = parse_version(candidate);
  auto r = parse_version(running);
  return c && r && compare(*c, *r) == std::strong_ordering::greater;
}

}  // namespace rdz::framework::updater
