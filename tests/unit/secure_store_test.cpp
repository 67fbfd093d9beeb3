/*
 * Puts values into a fake secret store through the secure_store calls and reads them back,
 * checking both the answers and the items left behind. The calls answer through a callback from
 * the main loop, so the fixture wraps each in a helper that starts it, drains the loop and returns
 * the answer as a plain value. The helpers also check that the answer comes exactly once and not
 * before the loop runs.
 */
#include "secure_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_services.h"

namespace {

using rdz::platform::fake::FakePlatform;
using rdz::platform::fake::FakeSecretStore;
namespace ss = rdz::secure_store;

constexpr const char* kService = "app.rarederuza.test";

struct Store : ::testing::Test {
  FakePlatform platform;
  // Each of these is built from the one before it, so the order of the three members matters.
  FakeSecretStore secrets{platform};
  ss::Keychain keychain{secrets, kService};

  // Runs one call to its answer; fails the test if it answers other than once.
  rdz::Result<std::optional<std::string>> get(const std::string& key) {
    // The outer optional tells whether the callback ran, the inner one whether the key has a
    // value.
    std::optional<rdz::Result<std::optional<std::string>>> answer;
    int answers = 0;
    ss::secure_get(keychain, key, [&](auto r) {
      answer.emplace(std::move(r));
      ++answers;
    });
    EXPECT_EQ(answers, 0) << "answered before the main loop ran";
    // The callback writes to this function's locals by reference, so it has to run before the
    // return.
    platform.drain();
    EXPECT_EQ(answers, 1);
    return answer ? std::move(*answer) : rdz::err("no answer");
  }
  // Takes the call as a function so that set and remove, which both answer with a bare status,
  // share the same checks.
  rdz::Status finish(const std::function<void(ss::Reply)>& call) {
    std::optional<rdz::Status> answer;
    int answers = 0;
    call([&](rdz::Status s) {
      answer = s;
      ++answers;
    });
    EXPECT_EQ(answers, 0) << "answered before the main loop ran";
    platform.drain();
    EXPECT_EQ(answers, 1);
    return answer ? *answer : rdz::err("no answer");
  }
  rdz::Status set(const std::string& key, const std::string& value) {
    return finish([&](ss::Reply r) { ss::secure_set(keychain, key, value, std::move(r)); });
  }
  rdz::Status remove(const std::string& key) {
    return finish([&](ss::Reply r) { ss::secure_remove(keychain, key, std::move(r)); });
  }
};

TEST_F(Store, NeverWrittenIsNull) {
  auto got = get("sb-session");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, std::nullopt);
}

TEST_F(Store, ValuesRoundTripExactly) {
  // Covers quotes inside a value, an empty value, which has to come back as an empty string and
  // not as nullopt, and non-ASCII text with a line break.
  const std::pair<std::string, std::string> cases[] = {
      {"sb-session", R"({"access_token":"a.b.c","refresh_token":"r"})"},
      {"sb-session-code-verifier", "v3r1f13r"},
      {"empty", ""},
      {"unicode \xE2\x80\xA6", "caf\xC3\xA9 \xF0\x9F\x98\x80 with\nnew line"},
  };
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(set(key, value));
    auto got = get(key);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, value);
    // One item per key: service is the application identifier, account the key.
    EXPECT_EQ(secrets.items.at({kService, key}), value);
  }
}

TEST_F(Store, SecondSetKeepsOneItemWithTheSecondValue) {
  ASSERT_TRUE(set("sb-session", "first"));
  ASSERT_TRUE(set("sb-session", "second"));
  // Counts the items in the store itself, since a lookup alone would not show a leftover
  // duplicate.
  EXPECT_EQ(secrets.items.size(), 1u);
  EXPECT_EQ(*get("sb-session"), "second");
}

TEST_F(Store, RemoveIsOkWithOrWithoutAnItem) {
  EXPECT_TRUE(remove("never-written"));
  ASSERT_TRUE(set("sb-session", "x"));
  ASSERT_TRUE(set("other", "y"));
  EXPECT_TRUE(remove("sb-session"));
  EXPECT_EQ(*get("sb-session"), std::nullopt);
  // Both items share one service, so this shows that removal goes by key and leaves the neighbour
  // alone.
  EXPECT_EQ(*get("other"), "y");
}

TEST_F(Store, KeychainErrorsArePassedThroughUnchanged) {
  const char* text = "Cannot create an item in a locked collection";
  ASSERT_TRUE(set("sb-session", "kept"));
  for (const char* op : {"lookup", "store", "clear"}) secrets.fail(op, text);

  auto got = get("sb-session");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), text);
  auto s = set("sb-session", "new");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), text);
  auto r = remove("sb-session");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), text);

  for (const char* op : {"lookup", "store", "clear"}) secrets.heal(op);
  // The old value proves that neither the failed set nor the failed remove touched the item.
  EXPECT_EQ(*get("sb-session"), "kept");
}

}  // namespace
