#pragma once
// The loopback listener's HTTP side: reading a browser's request head,
// checking that it belongs to the current attempt, and the fixed pages it
// answers with. Pure functions of their inputs, so the listener's threads, the
// unit tests and the fuzzer share them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rdz::oauth {

// Only this much of a request head is ever looked at.
inline constexpr std::size_t kMaxHead = 8192;

// Payload of "qm://oauth-callback". Both keys are always written; an absent
// value is null.
struct OAuthCallback {
  std::optional<std::string> code;
  std::optional<std::string> error;
  bool operator==(const OAuthCallback&) const = default;
};
// nlohmann::json(callback) gives {"code": ..., "error": ...}.
void to_json(nlohmann::json& out, const OAuthCallback& callback);

// Page texts the listener answers with. The fixed ones hold no markup
// characters and go into the page as they are.
namespace text {
inline constexpr std::string_view kNotFound = "Not found.";
inline constexpr std::string_view kForeignState = "This sign-in link is not from this Rarederuza window.";
inline constexpr std::string_view kCancelled = "Sign-in did not finish: Cancelled";
inline constexpr std::string_view kAlreadyUsed = "This sign-in link was already used.";
inline constexpr std::string_view kCheckWindow = "Check the Rarederuza window.";
inline constexpr std::string_view kSignedIn = "Signed in to Rarederuza. You can close this tab.";
inline constexpr std::string_view kDidNotFinish = "Sign-in did not finish: ";
}  // namespace text

// The text as valid UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// "%XX" becomes its byte, a "%" without two hex digits stays, "+" becomes a
// space; the result is read as UTF-8 with replacement.
std::string percent_decode(std::string_view text);

std::string escape_html(std::string_view text);

// At most `count` characters (code points) of valid UTF-8 text.
std::string first_chars(std::string_view text, std::size_t count);

// Equal length and bytes, looking at every byte whatever the first
// difference, so the time taken says nothing about where they differ.
bool same_state(std::string_view a, std::string_view b);

// The result page around an already safe message.
std::string page(std::string_view message);

// The whole response: status line, the four headers and the body.
std::string response(std::string_view status, std::string_view body);

// What a request head asks for, judged against the attempt's state value.
struct Route {
  enum class Kind { not_found, foreign_state, callback };
  Kind kind = Kind::not_found;
  OAuthCallback payload;  // only for callback
};
Route route_request(std::string_view head, std::string_view state_value);

// The code or error that a callback's query carries.
OAuthCallback callback_payload(std::string_view query);

// True once the bytes collected so far end a request head.
bool head_complete(std::string_view bytes);

}  // namespace rdz::oauth
