/*
 * Tests the text handling behind the local sign-in callback, without opening a socket.
 * `head_complete` tells when enough of a request has arrived, and `route_request` reads its first
 * line, compares the state with the expected one and extracts a code or an error. Decoding, UTF-8
 * repair, escaping and cutting are then tested one by one, followed by the page, the response and
 * the JSON payload.
 */
#include "oauth/http.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace rdz::oauth;
using Kind = Route::Kind;

// The expected state: 64 lower-case characters, which the cases below shorten, lengthen or recase.
const std::string kState(64, 'a');

std::string get(const std::string& target) { return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

// One request head and its expected route. `code` and `error` are compared only for a callback, so
// the other rows leave them empty.
struct RouteCase {
  const char* name;
  std::string head;
  Kind kind;
  std::optional<std::string> code;
  std::optional<std::string> error;
};

// Method and path are settled before the state, so a POST with the right state is not found rather
// than foreign. Once the state matches, `error` beats `code`, `code` beats `error_description`,
// and "missing_code" is the last resort. Empty values count as absent: in "code=&code=second" the
// second is taken. For the state, the first occurrence decides even if a right one follows.
TEST(OAuthHttp, RoutesRequestsAndReadsTheirPayload) {
  const std::string s = "qm_state=" + kState;
  // clang-format off
  const RouteCase cases[] = {
      {"code", get("/callback?" + s + "&code=abc"), Kind::callback, "abc", std::nullopt},
      {"post", "POST /callback?" + s + "&code=abc HTTP/1.1\r\n\r\n", Kind::not_found, {}, {}},
      {"trailing slash", get("/callback/?" + s + "&code=abc"), Kind::not_found, {}, {}},
      {"root", get("/"), Kind::not_found, {}, {}},
      {"lower-case method", "get /callback?" + s + "&code=abc HTTP/1.1\r\n\r\n", Kind::not_found, {}, {}},
      {"double space before target", "GET  /callback?" + s + " HTTP/1.1\r\n\r\n", Kind::not_found, {}, {}},
      {"empty head", "", Kind::not_found, {}, {}},
      {"no state", get("/callback?code=abc"), Kind::foreign_state, {}, {}},
      {"no query", get("/callback"), Kind::foreign_state, {}, {}},
      {"other state", get("/callback?qm_state=" + std::string(64, 'b') + "&code=abc"), Kind::foreign_state, {}, {}},
      {"state one digit short", get("/callback?qm_state=" + std::string(63, 'a') + "&code=abc"),
       Kind::foreign_state, {}, {}},
      {"state one digit long", get("/callback?qm_state=" + std::string(65, 'a') + "&code=abc"),
       Kind::foreign_state, {}, {}},
      {"state in other case", get("/callback?qm_state=" + std::string(64, 'A') + "&code=abc"),
       Kind::foreign_state, {}, {}},
      {"first state wins", get("/callback?qm_state=bad&" + s + "&code=abc"), Kind::foreign_state, {}, {}},
      {"first state wins, right one first", get("/callback?" + s + "&qm_state=bad&code=abc"), Kind::callback,
       "abc", std::nullopt},
      {"percent-encoded key", get("/callback?qm%5Fstate=" + kState + "&code=abc"), Kind::callback, "abc",
       std::nullopt},
      {"plus is a space", get("/callback?" + s + "&code=a+b"), Kind::callback, "a b", std::nullopt},
      {"bad escape passes", get("/callback?" + s + "&code=%zz"), Kind::callback, "%zz", std::nullopt},
      {"escapes decode", get("/callback?" + s + "&code=a%2Fb%3d"), Kind::callback, "a/b=", std::nullopt},
      {"error wins over code", get("/callback?" + s + "&code=x&error=access_denied"), Kind::callback,
       std::nullopt, "access_denied"},
      {"description alone", get("/callback?" + s + "&error_description=x"), Kind::callback, std::nullopt, "x"},
      {"code wins over description", get("/callback?" + s + "&error_description=x&code=c"), Kind::callback,
       "c", std::nullopt},
      {"nothing", get("/callback?" + s), Kind::callback, std::nullopt, "missing_code"},
      {"empty code is absent", get("/callback?" + s + "&code=&code=second"), Kind::callback, "second",
       std::nullopt},
      {"only empty code", get("/callback?" + s + "&code="), Kind::callback, std::nullopt, "missing_code"},
      {"first code wins", get("/callback?" + s + "&code=one&code=two"), Kind::callback, "one", std::nullopt},
      {"key without value", get("/callback?" + s + "&code"), Kind::callback, std::nullopt, "missing_code"},
      {"no line end", "GET /callback?" + s + "&code=abc HTTP/1.1", Kind::callback, "abc", std::nullopt},
      {"only the first line counts", "GET /x HTTP/1.1\r\nGET /callback?" + s + "&code=a\r\n\r\n",
       Kind::not_found, {}, {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Adds the row's name to any failure inside the loop.
    SCOPED_TRACE(c.name);
    auto route = route_request(c.head, kState);
    EXPECT_EQ(route.kind, c.kind);
    if (c.kind == Kind::callback) {
      EXPECT_EQ(route.payload.code, c.code);
      EXPECT_EQ(route.payload.error, c.error);
    }
  }
}

TEST(OAuthHttp, LooksOnlyAtTheFirst8192Bytes) {
  std::string prefix = "GET /callback?qm_state=" + kState + "&code=";
  // Fills the head exactly to the limit. The prefix is 23 + 64 + 6 = 93 bytes, so with 8192
  // allowed, 8099 bytes of code fit. The "zzz" added below lies past the limit and must not appear
  // in the code.
  std::string fits = prefix + std::string(kMaxHead - prefix.size(), 'c');
  auto route = route_request(fits + "zzz HTTP/1.1\r\n\r\n", kState);
  ASSERT_EQ(route.kind, Kind::callback);
  EXPECT_EQ(route.payload.code, std::string(kMaxHead - prefix.size(), 'c'));
}

TEST(OAuthHttp, PercentDecoding) {
  // An escape needs two hex digits, otherwise the percent sign stands for itself: in "%%41" the
  // first sign is kept and "%41" becomes "A". A plus sign turns into a space, but "%2B" stays a
  // plus. Bytes that decode to broken UTF-8 come out as the replacement character.
  const std::pair<std::string, std::string> cases[] = {
      {"a%20b", "a b"}, {"a+b", "a b"},         {"%41%4a%4A", "AJJ"},    {"%", "%"},
      {"%4", "%4"},     {"%zz", "%zz"},         {"%%41", "%A"},          {"100%", "100%"},
      {"%2B", "+"},     {"%C3%A9", "\xC3\xA9"}, {"%FF", "\xEF\xBF\xBD"}, {"%E2%82", "\xEF\xBF\xBD"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percent_decode(in), out) << in;
}

TEST(OAuthHttp, Utf8LossyReplacesEachBrokenSequence) {
  // A sequence that began well and was cut short costs one replacement, as with E2 82. Bytes that
  // can never form a character cost one each, so the two bytes C0 AF give two. The byte that
  // breaks a sequence is read again on its own, which is why the "z" survives.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"a\x80z", "a\xEF\xBF\xBDz"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // surrogate
      {"\xE2\x82z", "\xEF\xBF\xBDz"},                                            // cut short, next byte kept
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
      {"\xF0\x9F\x98", "\xEF\xBF\xBD"},                                          // truncated at the end
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(utf8_lossy(in), out);
}

TEST(OAuthHttp, EscapesMarkupAndCutsByCharacters) {
  // Both kinds of quotes are escaped here as well, unlike in notification bodies.
  EXPECT_EQ(escape_html("<b a=\"1\" b='2'>&</b>"), "&lt;b a=&quot;1&quot; b=&#39;2&#39;&gt;&amp;&lt;/b&gt;");
  EXPECT_EQ(escape_html("plain é"), "plain é");
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";
  // Each accented letter takes two bytes, so 200 characters are 400 bytes. A cut at 200 bytes
  // would return only 100 letters.
  EXPECT_EQ(first_chars(accents, 200), accents.substr(0, 400));
  EXPECT_EQ(first_chars("short", 200), "short");
}

TEST(OAuthHttp, StateComparison) {
  EXPECT_TRUE(same_state(kState, kState));
  // The differences sit at the last and the first position, so a comparison that skipped either
  // end would be caught. The cases after these cover unequal lengths.
  EXPECT_FALSE(same_state(kState, std::string(63, 'a') + "b"));
  EXPECT_FALSE(same_state("b" + std::string(63, 'a'), kState));
  EXPECT_FALSE(same_state(kState, kState + "a"));
  EXPECT_FALSE(same_state("", kState));
}

TEST(OAuthHttp, ResponseCarriesTheFourHeadersAndTheByteLength) {
  std::string body = page("Signed in é");
  EXPECT_EQ(body,
            "<!doctype html><html><head><meta charset=\"utf-8\"><title>Rarederuza</title></head>"
            "<body style=\"font-family:system-ui,sans-serif;margin:48px;color:#0b0b0c\">"
            "<p style=\"font-size:18px\">Signed in é</p></body></html>");
  // The length counts bytes, not characters: the single letter is two bytes in UTF-8. A length of
  // 1 would make the browser cut the letter in half.
  EXPECT_EQ(response("409 Conflict", "é"),
            "HTTP/1.1 409 Conflict\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 2\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\né");
}

TEST(OAuthHttp, CallbackPayloadWritesBothKeys) {
  // The unset side is written as null and not left out, so a reader finds both keys in every
  // payload.
  EXPECT_EQ(nlohmann::json(OAuthCallback{"abc", std::nullopt}).dump(), R"({"code":"abc","error":null})");
  EXPECT_EQ(nlohmann::json(OAuthCallback{std::nullopt, "timed_out"}).dump(), R"({"code":null,"error":"timed_out"})");
}

TEST(OAuthHttp, HeadEndsAtTheBlankLineOrTheLimit) {
  EXPECT_FALSE(head_complete("GET / HTTP/1.1\r\n"));
  EXPECT_TRUE(head_complete("GET / HTTP/1.1\r\n\r\n"));
  // A head that never sends its blank line still counts as complete once it reaches the limit, so
  // a reader that waits for completion is bound to stop. One byte less is not enough.
  EXPECT_TRUE(head_complete(std::string(kMaxHead, 'x')));
  EXPECT_FALSE(head_complete(std::string(kMaxHead - 1, 'x')));
}

}  // namespace
