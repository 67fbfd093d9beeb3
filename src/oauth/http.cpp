/*
 * Handles the text of an OAuth callback over HTTP, without touching a socket or keeping state
 * between calls. head_complete tells when enough of a request has arrived; route_request then
 * checks method, path and state value, and only on a match hands the query to callback_payload.
 * Both decode keys and values through percent_decode, which ends in utf8_lossy, so what they
 * compare and return is valid UTF-8. page and response build the answer; page inserts its message
 * unchanged, so plain text has to go through escape_html first.
 */
#include "oauth/http.h"

#include <vector>

namespace rdz::oauth {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kStateKey = "qm_state";

constexpr std::string_view kPageStart =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Rarederuza</title></head>"
    "<body style=\"font-family:system-ui,sans-serif;margin:48px;color:#0b0b0c\">"
    "<p style=\"font-size:18px\">";
constexpr std::string_view kPageEnd = "</p></body></html>";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool continuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// Returns at least one piece, even for empty text, so route_request can read parts[0] without a
// check.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    auto at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// A query piece split at its first "="; no "=" means an empty value.
std::pair<std::string_view, std::string_view> key_value(std::string_view piece) {
  auto at = piece.find('=');
  if (at == std::string_view::npos) return {piece, {}};
  return {piece.substr(0, at), piece.substr(at + 1)};
}

}  // namespace

void to_json(nlohmann::json& out, const OAuthCallback& callback) {
  out = nlohmann::json::object();
  // Both keys are written in either case, with null for the absent one.
  out["code"] = callback.code ? nlohmann::json(*callback.code) : nlohmann::json(nullptr);
  out["error"] = callback.error ? nlohmann::json(*callback.error) : nlohmann::json(nullptr);
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // Length of the sequence and the range its second byte must fall in;
    // the ranges keep out overlong forms, surrogates and values past U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    }
    // No sequence starts with this byte: a stray continuation byte, 0xC0, 0xC1 or anything above
    // 0xF4. It alone is replaced.
    if (length == 0) {
      out.append(kReplacement);
      ++i;
      continue;
    }
    // Replace the longest prefix that could have begun a valid sequence, and
    // resume at the first byte that broke it.
    std::size_t j = i + 1;
    bool valid = true;
    // On a break j stays on the byte that did not fit. E2 82 41 gives one replacement character
    // for E2 82, then 41 is read afresh as "A".
    for (std::size_t k = 1; k < length; ++k, ++j) {
      if (j >= n) {
        valid = false;
        break;
      }
      auto c = static_cast<unsigned char>(bytes[j]);
      bool fits = k == 1 ? (c >= low && c <= high) : continuation(c);
      if (!fits) {
        valid = false;
        break;
      }
    }
    if (valid) {
      out.append(bytes.substr(i, length));
    } else {
      out.append(kReplacement);
    }
    i = j;
  }
  return out;
}

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // An escape needs two hex digits after the "%". In "%4" or "%zz" the "%" is copied as it
    // stands and the characters after it are read normally.
    if (c == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]);
      int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    bytes.push_back(c == '+' ? ' ' : c);
  }
  // UTF-8 is checked only once all the bytes are together, because one character may span several
  // escapes: "%C3%A9" is a single two-byte letter.
  return utf8_lossy(bytes);
}

std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Each input character is looked at once, so the "&" of an inserted entity is not escaped
    // again.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string first_chars(std::string_view text, std::size_t count) {
  std::string valid = utf8_lossy(text);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < valid.size(); ++i) {
    // Only bytes that begin a character are counted, so the cut never splits one. For the bytes 61
    // C3 A9 62 and a count of 2, the third character begins at index 3 and the first three bytes
    // are returned.
    if (continuation(static_cast<unsigned char>(valid[i]))) continue;
    if (chars == count) return valid.substr(0, i);
    ++chars;
  }
  return valid;
}

bool same_state(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Differences are gathered over the full length instead of stopping at the first, so the time
  // taken does not show where the values part. volatile keeps the compiler from shortening the
  // loop.
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

std::string page(std::string_view message) {
  std::string out;
  out.reserve(kPageStart.size() + message.size() + kPageEnd.size());
  out.append(kPageStart).append(message).append(kPageEnd);
  return out;
}

std::string response(std::string_view status, std::string_view body) {
  std::string out;
  out.reserve(160 + body.size());
  out.append("HTTP/1.1 ").append(status).append("\r\n");
  out.append("Content-Type: text/html; charset=utf-8\r\n");
  // The length is in bytes, as HTTP requires, not in characters.
  out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
  out.append("Cache-Control: no-store\r\n");
  out.append("Connection: close\r\n\r\n");
  out.append(body);
  return out;
}

OAuthCallback callback_payload(std::string_view query) {
  std::optional<std::string> code, error, description;
  for (auto piece : split(query, '&')) {
    auto [raw_key, raw_value] = key_value(piece);
    auto value = percent_decode(raw_value);
    // Empty values are dropped before the first-one-wins tests below, so "code=&code=x" yields
    // "x".
    if (value.empty()) continue;
    auto key = percent_decode(raw_key);
    if (key == "code" && !code) code = std::move(value);
    else if (key == "error" && !error) error = std::move(value);
    else if (key == "error_description" && !description) description = std::move(value);
  }
  // The provider's error wins over a code sent beside it.
  if (error) return {std::nullopt, std::move(error)};
  if (code) return {std::move(code), std::nullopt};
  // The description counts only when neither an error nor a code came with it.
  if (description) return {std::nullopt, std::move(description)};
  // With this fallback exactly one of the two fields is set in each result.
  return {std::nullopt, std::string("missing_code")};
}

Route route_request(std::string_view head, std::string_view state_value) {
  // line, parts, path and query are views into text, so it must live until the return; the payload
  // holds strings of its own.
  std::string text = utf8_lossy(head.substr(0, kMaxHead));
  std::string_view line = text;
  if (auto end = line.find("\r\n"); end != std::string_view::npos) line = line.substr(0, end);

  auto parts = split(line, ' ');
  std::string_view method = parts[0];
  std::string_view target = parts.size() > 1 ? parts[1] : std::string_view{};
  std::string_view path = target, query;
  if (auto at = target.find('?'); at != std::string_view::npos) {
    path = target.substr(0, at);
    query = target.substr(at + 1);
  }
  // The path must match exactly: "/callback/" is not found, while "/callback?x=1" passes because
  // the query was cut off.
  if (method != "GET" || path != "/callback") return {Route::Kind::not_found, {}};

  std::optional<std::string> candidate;
  for (auto piece : split(query, '&')) {
    auto [raw_key, raw_value] = key_value(piece);
    if (percent_decode(raw_key) == kStateKey) {
      candidate = percent_decode(raw_value);
      // The first state key decides; later ones are not looked at.
      break;
    }
  }
  // The state is compared before the payload is built, so a code or error from a request with
  // another state is never passed on.
  if (!candidate || !same_state(*candidate, state_value)) return {Route::Kind::foreign_state, {}};
  return {Route::Kind::callback, callback_payload(query)};
}

bool head_complete(std::string_view bytes) {
  // At kMaxHead bytes the head counts as complete even without its blank line, so a reader need
  // not collect more; route_request looks at no more than that either.
  return bytes.size() >= kMaxHead || bytes.find("\r\n\r\n") != std::string_view::npos;
}

}  // namespace rdz::oauth
