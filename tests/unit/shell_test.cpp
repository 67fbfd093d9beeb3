#include "shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "commands.h"
#include "framework/config_data.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_services.h"
#include "platform/fake/fake_tray.h"

namespace rdz::framework {
const StoredTable& fixture_files();
}

namespace {

using namespace rdz;
using nlohmann::json;
using platform::fake::FakeWindow;

struct ShellHarness {
  platform::fake::FakePlatform platform;
  std::unique_ptr<framework::App> app;
  std::unique_ptr<framework::Events> events;
  std::unique_ptr<Shell> shell;
  platform::fake::FakeMenus* menus = nullptr;
  platform::fake::FakeSessionSignals* signals = nullptr;

  ShellHarness() {
    auto dir = std::filesystem::temp_directory_path() / ("rdz-shell-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    framework::Settings settings;
    settings.identifier = "app.example.test";
    settings.build_env = "test";
    auto config = framework::parse_config(framework::config_data::app_json,
                                          framework::config_data::permissions_json, settings);
    app = std::make_unique<framework::App>(platform, std::move(*config), framework::fixture_files());
    EXPECT_TRUE(app->build(dir.string(), nullptr, [](platform::PageMessage) {}).ok());
    events = std::make_unique<framework::Events>(*app);
    shell = std::make_unique<Shell>(*app, *events);
    shell->secrets = std::make_unique<platform::fake::FakeSecretStore>(platform);
    auto m = std::make_unique<platform::fake::FakeMenus>();
    menus = m.get();
    shell->menus = std::move(m);
    auto sig = std::make_unique<platform::fake::FakeSessionSignals>();
    signals = sig.get();
    shell->session_signals = std::move(sig);
    shell->idle_clock = std::make_unique<platform::fake::FakeIdleClock>();
    shell->trays = std::make_unique<platform::fake::FakeTrays>();
  }

  FakeWindow& main() { return *platform.window("main"); }

  Result<json> invoke(const std::string& command, json args = json::object()) {
    std::optional<Result<json>> answer;
    framework::Request request{"overlay", command, args, [&](Result<json> r) { answer = r; }};
    if (!on_invoke(*shell, request)) return err("not handled");
    platform.drain();
    return answer.value_or(err("no answer"));
  }
};

TEST(Setup, ShowsMainThenSetsUpInOrder) {
  ShellHarness h;
  ASSERT_TRUE(on_setup(*h.shell).ok());
  EXPECT_TRUE(h.main().visible);
  EXPECT_FALSE(h.platform.window("overlay")->visible);
  EXPECT_FALSE(h.platform.window("panel")->visible);
  EXPECT_EQ(h.signals->watches, 1) << "presence observers started";
}

TEST(Setup, AFailingStepEndsItBeforePresenceStarts) {
  ShellHarness h;
  h.menus->fail_default = "no menu bar";
  auto result = on_setup(*h.shell);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "no menu bar");
  EXPECT_EQ(h.signals->watches, 0) << "presence never starts";
}

TEST(ShowMainAndFocus, Cases) {
  {
    ShellHarness h;
    h.main().set_minimized(true);
    ASSERT_TRUE(show_main_and_focus(*h.shell).ok());
    EXPECT_TRUE(h.main().visible);
    EXPECT_TRUE(h.main().focused);
    EXPECT_FALSE(*h.main().is_minimized());
  }
  {
    ShellHarness h;
    h.main().fail("show", "cannot show");
    auto r = show_main_and_focus(*h.shell);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "cannot show");
    EXPECT_FALSE(h.main().focused) << "later steps do not run";
  }
  {
    ShellHarness h;
    h.main().fail("unminimize", "ignored");
    h.main().fail("focus", "cannot focus");
    auto r = show_main_and_focus(*h.shell);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "cannot focus");
  }
}

TEST(CommandTable, HasTheProgramsCommandsByExactName) {
  std::vector<std::string> names;
  for (const auto& c : command_table()) names.push_back(c.name);
  for (const char* expected :
       {"show_main", "quit_app", "restart_app", "quit_ready", "debug_log", "idle_seconds", "set_update_menu",
        "secure_get", "secure_set", "secure_remove", "oauth_listen", "oauth_cancel", "oauth_finish",
        "open_external"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

TEST(CommandTable, ArgumentsAreReadStrictly) {
  ShellHarness h;
  struct Case {
    const char* command;
    json args;
    std::optional<std::string> error_has;  // nullopt: succeeds
  } cases[] = {
      {"debug_log", {{"message", "x"}}, std::nullopt},
      {"debug_log", {{"message", "x"}, {"extra", 1}}, std::nullopt},
      {"debug_log", json::object(), "`message` for command `debug_log`"},
      {"debug_log", {{"message", nullptr}}, "`message` for command `debug_log`"},
      {"debug_log", {{"message", 5}}, "expected a string"},
      {"set_update_menu", {{"ready", "true"}}, "`ready` for command `set_update_menu`: expected a boolean"},
      {"secure_get", {{"key", "sb-127-auth-token"}}, std::nullopt},
      {"secure_get", {{"key", "anything-else"}}, "not kept in the keychain"},
      {"secure_set", {{"key", "sb-127-auth-token"}}, "`value` for command `secure_set`"},
  };
  h.shell->session_keys = secure_store::session_keys("http://127.0.0.1:54321");
  for (const auto& c : cases) {
    auto r = h.invoke(c.command, c.args);
    if (!c.error_has) {
      EXPECT_TRUE(r.ok()) << c.command << " " << c.args.dump() << ": " << (r.ok() ? "" : r.error());
    } else {
      ASSERT_FALSE(r.ok()) << c.command << " " << c.args.dump();
      EXPECT_NE(r.error().find(*c.error_has), std::string::npos) << r.error();
    }
  }
  for (const char* name : {"Show_Main", "show_main2", "", "plugin:window|set_size"})
    EXPECT_FALSE(h.invoke(name).ok()) << name;
}

TEST(SecureStore, SessionKeysFollowTheBackendAddress) {
  EXPECT_EQ(secure_store::session_keys("http://127.0.0.1:54321"),
            (std::vector<std::string>{"sb-127-auth-token", "sb-127-auth-token-code-verifier"}));
  EXPECT_EQ(secure_store::session_keys("https://abcd.backend.example/"),
            (std::vector<std::string>{"sb-abcd-auth-token", "sb-abcd-auth-token-code-verifier"}));
  EXPECT_TRUE(secure_store::session_keys("").empty());
  EXPECT_TRUE(secure_store::session_keys("nonsense").empty());
}

TEST(Setup, BuildsTheTrayAndItsCommandsReachIt) {
  ShellHarness h;
  auto* trays = static_cast<platform::fake::FakeTrays*>(h.shell->trays.get());
  auto missing = h.invoke("set_tray_title", {{"title", "x"}});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "tray icon is missing");

  ASSERT_TRUE(on_setup(*h.shell).ok());
  auto* icon = trays->icon("tray");
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(h.invoke("set_tray_title", {{"title", "2 here"}}).ok());
  EXPECT_EQ(icon->title, "2 here");
  EXPECT_FALSE(h.invoke("set_tray_title").ok()) << "title is required";

  // A left click opens the panel, and its focus loss is hooked.
  icon->click({platform::TrayEvent::Kind::click, platform::TrayEvent::Button::left,
               platform::TrayEvent::State::released, {{100, 0, 24, 24}, false}});
  auto& panel = *h.platform.window("panel");
  ASSERT_TRUE(panel.visible);
  panel.deliver(platform::WindowEvent::Kind::unfocused);
  EXPECT_TRUE(h.shell->panel_blur.state.closing.has_value());
  EXPECT_EQ(*h.invoke("hide_panel"), json(nullptr));
  EXPECT_FALSE(panel.visible);

  EXPECT_EQ(*h.invoke("tray_signed_out"), json(nullptr));
  EXPECT_EQ(icon->title, "");
  EXPECT_EQ(icon->tooltip, "Rarederuza");
}

}  // namespace
