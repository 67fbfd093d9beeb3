/*
 * Checks that a window loads its page again after its web process ends, and that a page which
 * keeps failing is not reloaded without limit. The first test goes through App, which sets this up
 * for its windows; the second attaches the recovery to a single window by hand, so that it can
 * supply its own clock. Both read the list of loads kept by the fake view.
 */
#include "framework/page_recovery.h"

#include <gtest/gtest.h>

#include "framework/app.h"
#include "framework/config_data.h"
#include "platform/fake/fake_platform.h"

namespace rdz::framework {
// Declared outside the unnamed namespace, where it would name a separate function with internal
// linkage.
const StoredTable& fixture_files();
}

namespace {

using namespace rdz;
using namespace rdz::framework;
using Kind = platform::WindowEvent::Kind;

TEST(PageRecoveryTest, EachWindowLoadsItsOwnPageAgainWhenItsWebProcessEnds) {
  platform::fake::FakePlatform platform;
  Settings settings;
  settings.identifier = "app.example.test";
  settings.build_env = "test";
  auto config = parse_config(config_data::app_json, config_data::permissions_json, settings);
  ASSERT_TRUE(config.ok());
  App app(platform, std::move(*config), fixture_files());
  ASSERT_TRUE(app.build("/tmp", nullptr, [](platform::PageMessage) {}).ok());

  for (const auto& [label, window] : app.windows()) {
    auto& view = platform.window(label)->fake_view();
    ASSERT_EQ(view.loads.size(), 1u) << label;
    // A copy, because the list grows on the reload and a reference into it could dangle.
    auto page = view.loads.front();
    // Other events leave the page alone.
    for (auto kind : {Kind::moved, Kind::focused, Kind::unfocused, Kind::restored})
      platform.window(label)->deliver(kind);
    EXPECT_EQ(view.loads.size(), 1u) << label;
    platform.window(label)->deliver(Kind::web_process_ended);
    EXPECT_EQ(view.loads, (std::vector<std::string>{page, page})) << label;
  }
}

TEST(PageRecoveryTest, GivesUpOnAPageThatKeepsEndingItsProcessUntilAMinuteHasPassed) {
  platform::fake::FakePlatform platform;
  platform::WindowOptions options;
  options.label = "main";
  options.url = "rdz://app/index.html";
  auto window = platform.create_window(options);
  ASSERT_TRUE(window.ok());
  auto t = std::chrono::steady_clock::time_point{};
  // The clock reads t by reference, so the test moves time by changing t, which must outlive the
  // window's events.
  reload_after_web_process_ends(**window, "rdz://app/index.html", [&t] { return t; });
  auto& view = platform.window("main")->fake_view();
  view.loads.clear();

  // Events come 10 seconds apart from time 0. The last one, at (kReloadsPerMinute + 1) * 10
  // seconds, must still fall within the first minute, or an extra reload would be allowed and the
  // count below would be wrong.
  for (int i = 0; i < kReloadsPerMinute + 2; ++i) {
    platform.window("main")->deliver(Kind::web_process_ended);
    t += std::chrono::seconds(10);
  }
  EXPECT_EQ(view.loads.size(), static_cast<size_t>(kReloadsPerMinute));
  // The first reload is a minute old by now: one more is allowed.
  t += std::chrono::seconds(10);
  platform.window("main")->deliver(Kind::web_process_ended);
  EXPECT_EQ(view.loads.size(), static_cast<size_t>(kReloadsPerMinute) + 1);
}

}  // namespace
