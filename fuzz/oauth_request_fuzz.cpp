// Feeds arbitrary bytes to the loopback listener's request parser and page
// helpers, checking what must hold for any input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "oauth/http.h"

namespace {

using namespace rdz::oauth;

const std::string kState(64, 'a');

void check(bool holds) {
  if (!holds) std::abort();
}

bool valid_utf8(const std::string& text) { return utf8_lossy(text) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  auto route = route_request(input, kState);
  if (route.kind == Route::Kind::callback) {
    // Exactly one of the two is set, never empty, always valid text.
    check(route.payload.code.has_value() != route.payload.error.has_value());
    const auto& value = route.payload.code ? *route.payload.code : *route.payload.error;
    check(!value.empty() && valid_utf8(value));
    (void)nlohmann::json(route.payload).dump();
  }
  // The same bytes as the query of a request carrying the right state.
  std::string head = "GET /callback?qm_state=" + kState + "&" + std::string(input) + " HTTP/1.1\r\n\r\n";
  (void)route_request(head, kState);
  (void)route_request(input, input);

  auto decoded = percent_decode(input);
  check(valid_utf8(decoded));
  check(decoded.size() <= 3 * input.size());

  auto cut = first_chars(input, 200);
  check(valid_utf8(cut));
  auto escaped = escape_html(cut);
  check(escaped.find_first_of("<>\"'") == std::string::npos);

  check(same_state(input, input));
  auto body = page(escaped);
  auto reply = response("200 OK", body);
  check(reply.size() > body.size() && reply.compare(reply.size() - body.size(), body.size(), body) == 0);
  (void)head_complete(input);
  return 0;
}
