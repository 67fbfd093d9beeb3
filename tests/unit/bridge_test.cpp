/*
 * Checks the path of a page's message through the router: who may send it, which window may run
 * which command, and what comes back or reaches other windows. Harness wires an App, Events and
 * Router to the fake platform; its send and invoke play the page's side, and delivered reads what
 * a window's view was sent. Each router and event test builds its own Harness, so nothing carries
 * over. The two page-rule tests call the platform's functions directly.
 */
#include "framework/bridge.h"

#include <gtest/gtest.h>

#include "framework/config_data.h"
#include "platform/fake/fake_platform.h"

namespace rdz::framework {
const StoredTable& fixture_files();
}

namespace {

using namespace rdz;
using namespace rdz::framework;
using nlohmann::json;

Settings test_settings() {
  Settings s;
  s.identifier = "app.example.test";
  s.build_env = "test";
  return s;
}

// Members are destroyed in reverse order, so the router goes before the events, app and platform
// it was built on; keep the declarations in this order.
struct Harness {
  platform::fake::FakePlatform platform;
  std::unique_ptr<App> app;
  std::unique_ptr<Events> events;
  std::unique_ptr<Router> router;
  std::vector<std::string> own_commands;

  Harness() {
    auto config = parse_config(config_data::app_json, config_data::permissions_json, test_settings());
    app = std::make_unique<App>(platform, std::move(*config), fixture_files());
    // The callback reads router when a message arrives, not here, because the router needs app and
    // events and so is made last. A page message delivered before the constructor ends would find
    // a null router.
    EXPECT_TRUE(
        app->build("/tmp/unused", init_script_for, [this](platform::PageMessage m) { router->handle(std::move(m)); })
            .ok());
    events = std::make_unique<Events>(*app);
    router = std::make_unique<Router>(*app, *events, [this](Request& r) {
      if (r.command != "show_main") return false;
      own_commands.push_back(r.window);
      r.reply(json(nullptr));
      return true;
    });
  }

  // Sends a page message as WebKit would and returns the answer.
  Result<std::string> send(const std::string& window, const json& body,
                           const std::string& page = "rdz://app/index.html") {
    // The optional tells no answer apart from an error answer. The reply writes to this local by
    // reference, so it has to come before send returns.
    std::optional<Result<std::string>> answer;
    platform.send_message({window, page, body.dump(), [&](Result<std::string> r) { answer = r; }});
    EXPECT_TRUE(answer.has_value()) << "every request gets exactly one answer";
    return answer.value_or(err("no answer"));
  }

  Result<std::string> invoke(const std::string& window, const std::string& command, json args = json::object()) {
    return send(window, {{"command", command}, {"args", args}});
  }

  std::vector<json> delivered(const std::string& window) {
    std::vector<json> out;
    for (auto& m : platform.window(window)->fake_view().messages) out.push_back(json::parse(m));
    return out;
  }
};

TEST(Router, PermissionsPerWindow) {
  Harness h;
  struct Case {
    const char* window;
    const char* command;
    bool allowed;
  } cases[] = {
      {"main", "plugin:window|set_size", true},    {"overlay", "plugin:window|set_size", false},
      {"panel", "plugin:window|set_size", false},  {"main", "plugin:app|version", true},
      {"overlay", "plugin:app|version", false},    {"overlay", "plugin:window|start_dragging", true},
      {"panel", "plugin:window|is_focused", true}, {"main", "plugin:updater|check", true},
      {"overlay", "plugin:updater|check", false},  {"panel", "plugin:notification|notify", false},
      {"overlay", "plugin:event|emit", true},      {"main", "plugin:webview|internal_toggle_devtools", false},
      {"main", "plugin:shell|open", false},        {"panel", "plugin:fs|read_file", false},
  };
  for (const auto& c : cases) {
    auto answer = h.invoke(c.window, c.command, {{"width", 1000}, {"height", 700}, {"event", "x"}});
    // One set of arguments serves all the commands, and only a permission denied error counts as
    // refused. A command that is let through but fails for another reason, such as an argument it
    // cannot use, still counts as allowed.
    bool refused = !answer.ok() && answer.error().find("permission denied") != std::string::npos;
    EXPECT_EQ(!refused, c.allowed) << c.window << " " << c.command << " -> "
                                   << (answer.ok() ? *answer : answer.error());
  }
}

TEST(Router, OwnCommandsAreOpenToEveryWindowAndUnknownNamesAreNotFound) {
  Harness h;
  for (const char* window : {"main", "overlay", "panel"}) EXPECT_TRUE(h.invoke(window, "show_main").ok());
  EXPECT_EQ(h.own_commands, (std::vector<std::string>{"main", "overlay", "panel"}));
  for (const char* name : {"Show_Main", "show_main ", "show", ""}) {
    auto answer = h.invoke("main", name);
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_NE(answer.error().find("not found"), std::string::npos) << answer.error();
  }
}

TEST(Router, RefusesPagesThatAreNotTheProgramsOwn) {
  Harness h;
  for (const char* page : {"https://example.com/", "about:blank", "rdz://other/index.html", "", "rdz://app"}) {
    auto answer = h.send("main", {{"command", "show_main"}, {"args", json::object()}}, page);
    EXPECT_FALSE(answer.ok()) << page;
  }
  // A refused page must not reach the command either, so the list is still empty. The two bodies
  // below come from a proper page but fail by shape: a string instead of an object, and an object
  // with no command.
  EXPECT_TRUE(h.own_commands.empty());
  EXPECT_FALSE(h.send("main", json("not an object")).ok());
  EXPECT_FALSE(h.send("main", {{"args", json::object()}}).ok());
}

// The one rule for both the views' navigation and the router's callers.
TEST(AppPages, OnlyPagesUnderTheProgramsOriginCount) {
  struct Case {
    const char* uri;
    bool app_page;
  } cases[] = {
      {"rdz://app/", true},
      {"rdz://app/index.html", true},
      {"rdz://app/a/b?c=d#e", true},
      {"rdz://app", false},
      {"rdz://other/index.html", false},
      {"rdz://application/", false},
      {"rdz://app.evil/", false},
      {"rdz://app@evil/", false},
      {"rdz://app:80/", false},
      {"https://app/index.html", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::is_app_page(kAppOrigin, c.uri), c.app_page) << c.uri;
  EXPECT_FALSE(platform::is_app_page("", "rdz://app/")) << "no origin, no pages";
}

TEST(Events, ReachListenersOnlyWithPayloadsIntact) {
  Harness h;
  for (const char* window : {"main", "overlay", "panel"})
    ASSERT_TRUE(h.invoke(window, "plugin:event|listen", {{"event", "qm://state"}}).ok());
  ASSERT_TRUE(h.invoke("panel", "plugin:event|unlisten", {{"event", "qm://state"}}).ok());
  json payload = {{"text", "quote \" backslash \\ </script> \u2028 line \u2029 Zoë 🐈"}, {"n", 1.5}};
  // The sender listens too and gets its own event back; panel has given up listening, so it gets
  // none.
  ASSERT_TRUE(h.invoke("overlay", "plugin:event|emit", {{"event", "qm://state"}, {"payload", payload}}).ok());
  for (const char* window : {"main", "overlay"}) {
    auto got = h.delivered(window);
    ASSERT_EQ(got.size(), 1u) << window;
    EXPECT_EQ(got[0], (json{{"event", "qm://state"}, {"payload", payload}})) << window;
  }
  EXPECT_TRUE(h.delivered("panel").empty());
  // The dispatcher is fixed text; the payload never becomes script.
  for (auto& script : h.platform.window("main")->fake_view().scripts)
    EXPECT_EQ(script, "window.__rdzDispatch(message)");

  // main listens as well, so its count staying at 1, left from the first event, shows that
  // listening is not enough for emit_to. panel goes from 0 to 1.
  ASSERT_TRUE(h.invoke("panel", "plugin:event|listen", {{"event", "qm://command"}}).ok());
  ASSERT_TRUE(h.invoke("main", "plugin:event|listen", {{"event", "qm://command"}}).ok());
  ASSERT_TRUE(h.invoke("main", "plugin:event|emit_to",
                       {{"target", "panel"}, {"event", "qm://command"}, {"payload", {{"type", "x"}}}})
                  .ok());
  EXPECT_EQ(h.delivered("panel").size(), 1u);
  EXPECT_EQ(h.delivered("main").size(), 1u) << "emit_to reaches the target only";
}

TEST(Router, SetSizeLowersTheMinimumForSmallScreens) {
  Harness h;
  ASSERT_TRUE(h.invoke("main", "plugin:window|set_size", {{"width", 420}, {"height", 640}}).ok());
  auto* main = h.platform.window("main");
  EXPECT_EQ(*main->size(), (platform::Size{420, 640}));
  // The configured minimum is 960 by 640, so a width of 420 needs a lower one. At 1280 by 820 the
  // minimum returns to 960 by 640 instead of staying at the lowered value.
  EXPECT_EQ(*main->min_size, (platform::Size{420, 640}));
  ASSERT_TRUE(h.invoke("main", "plugin:window|set_size", {{"width", 1280}, {"height", 820}}).ok());
  EXPECT_EQ(*main->min_size, (platform::Size{960, 640}));
  for (json bad : {json{{"width", 0}, {"height", 10}}, json{{"width", "wide"}, {"height", 10}},
                   json{{"width", 1e9}, {"height", 10}}, json{{"height", 10}}})
    EXPECT_FALSE(h.invoke("main", "plugin:window|set_size", bad).ok()) << bad.dump();
  EXPECT_EQ(*main->size(), (platform::Size{1280, 820}));
}

}  // namespace

// A request needs all four at once: a camera view, video, no audio and an app page. The appx row
// guards against comparing only the leading text of the address.
TEST(Bridge, OnlyACameraViewsOwnPagesGetVideoAlone) {
  struct Case {
    bool camera_view, video, audio;
    const char* uri;
    bool allowed;
  } cases[] = {
      {true, true, false, "rdz://app/index.html", true},
      {true, true, true, "rdz://app/index.html", false},   // the microphone too: refused
      {true, false, true, "rdz://app/index.html", false},  // the microphone alone
      {false, true, false, "rdz://app/index.html", false}, // the overlay or the panel
      {true, true, false, "https://example.com/", false},  // not our page
      {true, true, false, "rdz://appx/index.html", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::camera_request_allowed(c.camera_view, c.video, c.audio, kAppOrigin, c.uri), c.allowed) << c.uri;
}
