/*
 * Builds the whole program on a fake desktop and checks setup, the command table, the tray,
 * quitting and the hand-over from a later launch. ShellHarness prepares a fresh data directory and
 * builds the program; most tests then call on_setup or send a command, drain the fake main loop
 * and look at the fake windows, menus and tray. Commands go in either through the router, as a
 * page sends them, or straight into on_invoke.
 */
#include "shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "commands.h"
#include "framework/config_data.h"
#include "framework/single_instance.h"
#include "main_window.h"
#include "platform/fake/fake_desktop.h"
#include "program.h"

namespace rdz::framework {
// Declared by hand, so the signature has to stay the same as the definition's. The harness hands
// this table to Program::build.
const StoredTable& fixture_files();
}

namespace {

using namespace rdz;
using nlohmann::json;
using platform::fake::FakeWindow;

// The program as `run` builds it, on the fake desktop.
struct ShellHarness {
  platform::fake::FakeDesktop fake = platform::fake::make_desktop();
  // These handles are taken before the constructor moves fake.desktop into the program, and are
  // used afterwards to steer and inspect the fakes the program works with.
  platform::fake::FakePlatform& platform = fake.platform;
  platform::fake::FakeMenus* menus = &fake.menus;
  platform::fake::FakeSessionSignals* signals = &fake.session_signals;
  // Declared after fake, so it is destroyed first, while fake still exists.
  std::unique_ptr<Program> program;
  Shell* shell = nullptr;

  std::filesystem::path data;

  explicit ShellHarness(ProgramOptions options = {}) {
    // The process id keeps test processes that run side by side apart. Emptying the directory
    // first keeps a window place saved by an earlier test from being read. XDG_DATA_HOME has to
    // point here before the program is built.
    auto dir = std::filesystem::temp_directory_path() / ("rdz-shell-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    framework::Settings settings;
    settings.identifier = "app.example.test";
    settings.build_env = "test";
    auto config =
        framework::parse_config(framework::config_data::app_json, framework::config_data::permissions_json, settings);
    data = dir / settings.identifier;
    auto built =
        Program::build(std::move(fake.desktop), std::move(*config), framework::fixture_files(), std::move(options));
    EXPECT_TRUE(built.ok()) << (built.ok() ? "" : built.error());
    program = std::move(*built);
    // Borrowed from program, so it is valid only as long as program is.
    shell = &program->shell();
  }

  FakeWindow& main() { return *platform.window("main"); }

  // Reads the file on disk, not the program's memory, so a test sees what a next start would find.
  // Gives nullopt when no file has been written.
  std::optional<main_window::Saved> saved_place() const {
    std::ifstream in(data / main_window::kFileName);
    if (!in) return std::nullopt;
    return main_window::parse(std::string((std::istreambuf_iterator<char>(in)), {}));
  }

  // A request as a page of `window` sends it, through the router.
  Result<json> route(const std::string& window, const std::string& command, json args = json::object()) {
    std::optional<Result<json>> answer;
    framework::Request request{window, command, args, [&](Result<json> r) { answer = r; }};
    program->router().route(request);
    // An answer may be waiting on the main loop, so the loop runs before the answer is read. A
    // request that gets none comes back as the error "no answer" instead of leaving the test
    // hanging.
    platform.drain();
    return answer.value_or(err("no answer"));
  }

  // Goes past the router and straight into on_invoke, with "overlay" as the sending window. A
  // command that on_invoke does not take returns an error at once, without a wait for an answer.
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
  // The menu step comes before presence, so its error has to become the result of setup and leave
  // the watch count at 0.
  h.menus->fail_default = "no menu bar";
  auto result = on_setup(*h.shell);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "no menu bar");
  EXPECT_EQ(h.signals->watches, 0) << "presence never starts";
}

TEST(ShowMainAndFocus, Cases) {
  {
    ShellHarness h;
    // Starts minimized so that there is something to undo; a window that was merely hidden would
    // pass without the unminimize step.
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
    // Two steps fail here, yet the error that comes back is the one from focus: a failed
    // unminimize is passed over and the steps go on, unlike a failed show.
    h.main().fail("unminimize", "ignored");
    h.main().fail("focus", "cannot focus");
    auto r = show_main_and_focus(*h.shell);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "cannot focus");
  }
}

TEST(CommandTable, HasTheProgramsCommandsByExactName) {
  std::vector<std::string> names;
  // Pages call commands by these strings, so a renamed entry breaks its callers without any
  // compile error. The check is one-way: further commands in the table do not fail it.
  for (const auto& c : command_table()) names.push_back(c.name);
  for (const char* expected :
       {"show_main", "quit_app", "restart_app", "quit_ready", "debug_log", "idle_seconds", "set_update_menu",
        "secure_get", "secure_set", "secure_remove", "oauth_listen", "oauth_cancel", "oauth_finish", "open_external"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

// An unknown extra argument is ignored, while a missing one and a null one give the same kind of
// error. Nothing is converted: the number 5 is not taken as a string, nor the string "true" as a
// boolean.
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
  // The keychain commands accept just the keys in this list, so it has to be set before the calls.
  // This address gives sb-127-auth-token, the key the cases use; anything-else is not in the list
  // and is refused.
  h.shell->session_keys = secure_store::session_keys("http://127.0.0.1:54321");
  for (const auto& c : cases) {
    auto r = h.invoke(c.command, c.args);
    if (!c.error_has) {
      EXPECT_TRUE(r.ok()) << c.command << " " << c.args.dump() << ": " << (r.ok() ? "" : r.error());
    } else {
      ASSERT_FALSE(r.ok()) << c.command << " " << c.args.dump();
      // Matches a fragment, so the wording around it may change without breaking the test.
      EXPECT_NE(r.error().find(*c.error_has), std::string::npos) << r.error();
    }
  }
  // Names match whole and with their case, so a change of case, an added character and an empty
  // name all fail. The plugin command fails too when it is sent straight to on_invoke.
  for (const char* name : {"Show_Main", "show_main2", "", "plugin:window|set_size"})
    EXPECT_FALSE(h.invoke(name).ok()) << name;
}

TEST(SecureStore, SessionKeysFollowTheBackendAddress) {
  EXPECT_EQ(secure_store::session_keys("http://127.0.0.1:54321"),
            (std::vector<std::string>{"sb-127-auth-token", "sb-127-auth-token-code-verifier"}));
  EXPECT_EQ(secure_store::session_keys("https://abcd.backend.example/"),
            (std::vector<std::string>{"sb-abcd-auth-token", "sb-abcd-auth-token-code-verifier"}));
  // Without a host there are no keys at all, rather than keys with a gap where the host part
  // belongs.
  EXPECT_TRUE(secure_store::session_keys("").empty());
  EXPECT_TRUE(secure_store::session_keys("nonsense").empty());
}

TEST(Setup, BuildsTheTrayAndItsCommandsReachIt) {
  ShellHarness h;
  auto* trays = &h.fake.trays;
  // The tray is made by on_setup, so before that the command has to answer with an error instead
  // of dropping the title silently.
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
  icon->click({platform::TrayEvent::Kind::click,
               platform::TrayEvent::Button::left,
               platform::TrayEvent::State::released,
               {{100, 0, 24, 24}, false}});
  auto& panel = *h.platform.window("panel");
  ASSERT_TRUE(panel.visible);
  // The lost focus has to reach the blur state, which notes it in closing. It does not stand in
  // for hide_panel, which is what the test uses to hide the window.
  panel.deliver(platform::WindowEvent::Kind::unfocused);
  EXPECT_TRUE(h.shell->panel_blur.state.closing.has_value());
  // A command without a result answers with JSON null, which differs from giving no answer.
  EXPECT_EQ(*h.invoke("hide_panel"), json(nullptr));
  EXPECT_FALSE(panel.visible);

  EXPECT_EQ(*h.invoke("tray_signed_out"), json(nullptr));
  // Signing out has to clear the "2 here" set above, or the old count would stay beside the icon.
  EXPECT_EQ(icon->title, "");
  EXPECT_EQ(icon->tooltip, "Rarederuza");
}

TEST(Quit, AnExitWhileTheMainWindowIsFullscreenKeepsTheLastNormalPlace) {
  ShellHarness h;
  ASSERT_TRUE(on_setup(*h.shell).ok());
  (void)h.main().set_position({30, 40});
  (void)h.main().set_size({1000, 700});
  h.shell->request_exit(0);
  EXPECT_EQ(h.saved_place(), (main_window::Saved{30, 40, 1000, 700})) << "the first request saves";
  EXPECT_FALSE(h.platform.quit_code()) << "and waits for the sign-off";
  // Changes the window during the wait. If the final request saved again, the file would hold 0,
  // 0, 1440, 900 instead of 30, 40, 1000, 700.
  h.main().set_fullscreen(true);
  (void)h.main().set_position({0, 0});
  (void)h.main().set_size({1440, 900});
  // No quit_ready is sent, so the exit comes from the time limit, with the code 0 that was given
  // to request_exit.
  h.platform.advance(std::chrono::milliseconds(1500));
  EXPECT_EQ(h.platform.quit_code(), 0);
  EXPECT_EQ(h.saved_place(), (main_window::Saved{30, 40, 1000, 700})) << "the final request saves nothing";
}

TEST(Program, ALaterLaunchBringsMainForwardAndHandsItsLinksOver) {
  // The socket path depends on XDG_RUNTIME_DIR, so the variable has to point to the test's own
  // directory before paths() is called.
  auto runtime = std::filesystem::temp_directory_path() / ("rdz-program-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(runtime);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  auto paths = framework::SingleInstance::paths("app.example.test");
  ASSERT_TRUE(paths.ok());
  auto claimed = framework::SingleInstance::claim(*paths);
  ASSERT_TRUE(claimed.ok() && *claimed);
  {
    // The harness takes over the claimed instance along with the launch link. That link can be
    // read through get_current until the later launch replaces it; the last get_current shows that
    // links are not added up.
    ShellHarness h({{"rarederuza://invite/first"}, std::move(*claimed)});
    EXPECT_EQ(*h.route("main", "plugin:deep-link|get_current"), json({"rarederuza://invite/first"}));
    // The page has to subscribe before the forward, since the test looks for the event among the
    // messages sent to it.
    ASSERT_TRUE(h.route("main", "plugin:event|listen", {{"event", "deep-link://new-url"}}).ok());
    ASSERT_FALSE(h.main().visible);

    ASSERT_TRUE(framework::SingleInstance::forward(paths->socket, {"rarederuza://room/42"}));
    // The hand-over comes from outside the main loop, so draining and sleeping take turns, for up
    // to 200 rounds of 5 ms, about a second. The loop ends early once main is visible.
    for (int i = 0; i < 200 && !h.main().visible; ++i) {
      h.platform.drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(h.main().visible);
    EXPECT_TRUE(h.main().focused);
    auto& sent = h.main().fake_view().messages;
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(json::parse(sent.back()),
              (json{{"event", "deep-link://new-url"}, {"payload", {"rarederuza://room/42"}}}));
    EXPECT_EQ(*h.route("main", "plugin:deep-link|get_current"), json({"rarederuza://room/42"}));
  }
  EXPECT_FALSE(std::filesystem::exists(paths->socket)) << "the program's end takes the hand-over with it";
  std::filesystem::remove_all(runtime);
  ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
