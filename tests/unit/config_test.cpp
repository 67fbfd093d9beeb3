/*
 * Checks that the built-in configuration and permission texts parse into the expected windows and
 * content policy, and that faulty input is refused. settings_for supplies the values that vary by
 * build, parse feeds them with the real texts to parse_config, and the first two tests compare the
 * result. The refusal test calls parse_config itself, since parse expects success.
 */
#include "framework/config.h"

#include <gtest/gtest.h>

#include "framework/config_data.h"
#include "framework/page_server.h"

namespace {

using namespace rdz::framework;

Settings settings_for(const std::string& env) {
  Settings s;
  s.identifier = "app.example.test";
  s.build_env = env;
  s.backend_storage = "https://*.backend.example";
  s.backend_realtime = "wss://*.backend.example";
  s.analytics_ingest = "https://ingest.analytics.example";
  s.analytics_assets = "https://assets.analytics.example";
  s.crash_ingest = "https://*.ingest.crash.example";
  s.crash_ingest_regional = "https://*.ingest.us.crash.example";
  // Two addresses parted by a space: both end up in connect-src, but just the http one in img-src.
  s.local_backend = "http://127.0.0.1:54321 ws://127.0.0.1:54321";
  return s;
}

AppConfig parse(const std::string& env) {
  auto config = parse_config(config_data::app_json, config_data::permissions_json, settings_for(env));
  EXPECT_TRUE(config.ok()) << (config.ok() ? "" : config.error());
  return std::move(config).value();
}

TEST(Config, PolicyHasTenDirectivesInOrderWithTheLocalBackendOutsideRelease) {
  auto dev = build_policy(parse("development").policy);
  // The whole text is compared, so the order of the directives and of the sources within each is
  // part of the check.
  EXPECT_EQ(dev,
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob: https://*.backend.example http://127.0.0.1:54321; font-src 'self' data:; "
            "connect-src 'self' https://*.backend.example wss://*.backend.example "
            "https://ingest.analytics.example https://assets.analytics.example "
            "https://*.ingest.crash.example https://*.ingest.us.crash.example "
            "http://127.0.0.1:54321 ws://127.0.0.1:54321; "
            "object-src 'none'; base-uri 'none'; frame-ancestors 'none'; form-action 'none'");
  auto release = build_policy(parse("release").policy);
  // Release gets the same local_backend setting as development, so its absence here comes from
  // build_env alone.
  EXPECT_EQ(release.find("127.0.0.1"), std::string::npos);
  EXPECT_EQ(parse("release").policy.size(), 10u);
}

TEST(Config, WindowsAreBuiltHiddenWithTheirSettings) {
  auto config = parse("test");
  ASSERT_EQ(config.windows.size(), 3u);
  const auto* main = config.window("main");
  const auto* overlay = config.window("overlay");
  const auto* panel = config.window("panel");
  // The pointers are read below, so a missing window has to stop the test here.
  ASSERT_TRUE(main && overlay && panel);
  EXPECT_EQ(main->size, (rdz::platform::Size{1280, 820}));
  ASSERT_TRUE(main->min_size.has_value());
  EXPECT_EQ(*main->min_size, (rdz::platform::Size{960, 640}));
  EXPECT_TRUE(main->decorations && main->resizable && main->focused);
  EXPECT_FALSE(main->background_throttling);
  EXPECT_EQ(overlay->title, "Rarederuza buddies");
  EXPECT_EQ(overlay->size, (rdz::platform::Size{380, 190}));
  EXPECT_TRUE(overlay->transparent && overlay->always_on_top && overlay->all_workspaces && overlay->skip_taskbar &&
              overlay->accept_first_mouse);
  EXPECT_FALSE(overlay->decorations || overlay->focused || overlay->resizable || overlay->shadow);
  EXPECT_FALSE(overlay->min_size.has_value());
  EXPECT_EQ(panel->size, (rdz::platform::Size{300, 420}));
  EXPECT_TRUE(panel->transparent && panel->always_on_top && panel->skip_taskbar && panel->focused);
  EXPECT_FALSE(panel->decorations || panel->resizable || panel->all_workspaces);
  EXPECT_EQ(config.version, "0.1.7");
  EXPECT_EQ(config.deep_link_scheme, "rarederuza");
}

TEST(Config, MalformedOrIncompleteTextIsRefusedWhole) {
  auto s = settings_for("test");
  EXPECT_FALSE(parse_config("{", config_data::permissions_json, s).ok());
  EXPECT_FALSE(parse_config(R"({"productName":"x"})", config_data::permissions_json, s).ok());
  std::string visible = config_data::app_json;
  // 16 is the length of "visible": false. Just the first match changes, so one visible window is
  // enough to have the whole configuration refused. If the text's spacing changed, find would
  // return npos and replace would throw.
  visible.replace(visible.find("\"visible\": false"), 16, "\"visible\": true");
  auto shown = parse_config(visible, config_data::permissions_json, s);
  ASSERT_FALSE(shown.ok());
  EXPECT_NE(shown.error().find("must start hidden"), std::string::npos);
  // Cleared last because s is shared by the calls above; good texts do not make up for an empty
  // identifier.
  s.identifier.clear();
  EXPECT_FALSE(parse_config(config_data::app_json, config_data::permissions_json, s).ok());
}

}  // namespace
