/*
 * Checks global shortcuts from the page's request to the key grab and back to the page. Harness
 * adds GlobalShortcut to the router of an AppWorld and gives it fake keys, so a test can send
 * commands as a window, press a key and read the channel messages that follow. Pages write
 * Ctrl+Alt+H while the fake keys go by GTK's form, kHand, and the first test covers the step
 * between the two.
 */
#include "framework/global_shortcut.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/fake/fake_global_keys.h"

namespace {

using namespace rdz;
using namespace rdz::framework;
using nlohmann::json;

constexpr const char* kHand = "<Ctrl><Alt>H";

// keys is declared before shortcuts so that it is destroyed after it: shortcuts lets go of its
// grabs as it ends and needs keys alive then.
struct Harness : app_test::AppWorld {
  platform::fake::FakeGlobalKeys keys;
  std::unique_ptr<GlobalShortcut> shortcuts;

  Harness() {
    shortcuts = std::make_unique<GlobalShortcut>(*app, *events, keys);
    shortcuts->add_to(*router);
  }

  Result<json> invoke(const std::string& window, const std::string& command, json args = json::object()) {
    std::optional<Result<std::string>> answer;
    platform.send_message({window, "rdz://app/index.html", json{{"command", command}, {"args", args}}.dump(),
                           [&](Result<std::string> r) { answer = r; }});
    // The answer is looked at only after the platform has been drained, so a reply that does not
    // come at once still counts.
    platform.drain();
    if (!answer) return err("no answer");
    if (!*answer) return err(answer->error());
    return json::parse(**answer);
  }

  Result<json> register_hand(const std::string& window = "main", std::int64_t channel = 7) {
    return invoke(window, "plugin:global-shortcut|register",
                  {{"shortcuts", json::array({"Ctrl+Alt+H"})}, {"handler", channel}});
  }

  // The channel messages a window's page received.
  std::vector<json> channel_messages(const std::string& window) {
    std::vector<json> out;
    for (const auto& text : platform.window(window)->fake_view().messages) {
      auto message = json::parse(text);
      // Ordinary events arrive in the same list; the channel field sets a press apart.
      if (message.contains("channel")) out.push_back(message);
    }
    return out;
  }
};

// Modifier names match in either case and a repeat collapses into one. A missing key, an unknown
// modifier, F25 and GTK's own bracketed form are refused.
TEST(GlobalShortcutAccelerator, WritesPagesShortcutsInGtksForm) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: refused
  } cases[] = {
      {"Ctrl+Alt+H", "<Ctrl><Alt>H"},
      {"ctrl+alt+h", "<Ctrl><Alt>H"},
      {"CommandOrControl+Shift+K", "<Ctrl><Shift>K"},
      {"Super+Space", "<Super>space"},
      {"Alt+F4", "<Alt>F4"},
      {"Ctrl+1", "<Ctrl>1"},
      {"H", "H"},
      {"Ctrl+Ctrl+H", "<Ctrl>H"},
      {"Ctrl+Alt+", nullptr},
      {"Ctrl+Hyper+H", nullptr},
      {"Ctrl+F25", nullptr},
      {"Ctrl+<Alt>H", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto got = gtk_accelerator(c.in);
    if (c.out) {
      ASSERT_TRUE(got.ok()) << c.in << ": " << got.error();
      EXPECT_EQ(*got, c.out) << c.in;
    } else {
      // The message is built only when the check fails, which is when got holds a value to print.
      EXPECT_FALSE(got.ok()) << c.in << " gave " << *got;
    }
  }
}

TEST(GlobalShortcut, RegistersAndSendsEachPressToThePagesChannel) {
  Harness h;
  EXPECT_EQ(*h.invoke("main", "plugin:global-shortcut|is_registered", {{"shortcut", "Ctrl+Alt+H"}}), json(false));
  ASSERT_TRUE(h.register_hand().ok());
  EXPECT_TRUE(h.keys.held(kHand));
  EXPECT_EQ(*h.invoke("main", "plugin:global-shortcut|is_registered", {{"shortcut", "Ctrl+Alt+H"}}), json(true));

  ASSERT_TRUE(h.keys.press(kHand));
  ASSERT_TRUE(h.keys.press(kHand));
  auto sent = h.channel_messages("main");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["channel"], 7);
  // The page gets its own spelling back, not GTK's, and both presses carry the same id.
  EXPECT_EQ(sent[0]["message"]["shortcut"], "Ctrl+Alt+H");
  EXPECT_EQ(sent[0]["message"]["state"], "Pressed");
  EXPECT_EQ(sent[0]["message"]["id"], sent[1]["message"]["id"]);
  EXPECT_TRUE(h.channel_messages("overlay").empty());

  ASSERT_TRUE(h.invoke("main", "plugin:global-shortcut|unregister", {{"shortcuts", json::array({"Ctrl+Alt+H"})}}).ok());
  EXPECT_FALSE(h.keys.held(kHand));
  EXPECT_FALSE(h.keys.press(kHand));
  // Letting go of what is not held is no error.
  EXPECT_TRUE(h.invoke("main", "plugin:global-shortcut|unregister", {{"shortcuts", json::array({"Ctrl+Alt+H"})}}).ok());
}

TEST(GlobalShortcut, RefusesAHeldKeyBadArgumentsAndOtherWindows) {
  Harness h;
  h.keys.taken_elsewhere.insert(kHand);
  auto taken = h.register_hand();
  ASSERT_FALSE(taken.ok());
  EXPECT_NE(taken.error().find("another program holds"), std::string::npos) << taken.error();
  EXPECT_EQ(*h.invoke("main", "plugin:global-shortcut|is_registered", {{"shortcut", "Ctrl+Alt+H"}}), json(false));

  // With the other holder gone the same request succeeds, so the failed try left nothing behind
  // that blocks it. A second request for a held shortcut is refused, even from the same window.
  h.keys.taken_elsewhere.clear();
  ASSERT_TRUE(h.register_hand().ok());
  auto twice = h.register_hand();
  ASSERT_FALSE(twice.ok());
  EXPECT_NE(twice.error().find("already registered"), std::string::npos) << twice.error();

  for (const json& args :
       {json{{"shortcuts", json::array({"Ctrl+Nope+K"})}, {"handler", 1}},
        json{{"shortcuts", "Ctrl+K"}, {"handler", 1}}, json{{"shortcuts", json::array()}, {"handler", 1}},
        json{{"shortcuts", json::array({"Ctrl+K"})}}})
    EXPECT_FALSE(h.invoke("main", "plugin:global-shortcut|register", args).ok()) << args.dump();
  // Two of the refused requests name Ctrl+K, one as text instead of a list and one without a
  // handler; neither may leave it grabbed.
  EXPECT_FALSE(h.keys.held("<Ctrl>K"));

  for (const char* window : {"overlay", "panel"}) {
    auto refused = h.invoke(window, "plugin:global-shortcut|register",
                            {{"shortcuts", json::array({"Ctrl+Alt+J"})}, {"handler", 1}});
    ASSERT_FALSE(refused.ok()) << window;
    EXPECT_NE(refused.error().find("permission denied"), std::string::npos) << refused.error();
  }
  EXPECT_FALSE(h.keys.held("<Ctrl><Alt>J"));
}

TEST(GlobalShortcut, ARequestThatFailsPartWayGrabsNothing) {
  Harness h;
  // H is free and listed first, so a request that stopped at J without undoing its work would
  // leave H held.
  h.keys.taken_elsewhere.insert("<Ctrl><Alt>J");
  ASSERT_FALSE(h.invoke("main", "plugin:global-shortcut|register",
                        {{"shortcuts", json::array({"Ctrl+Alt+H", "Ctrl+Alt+J"})}, {"handler", 3}})
                   .ok());
  EXPECT_FALSE(h.keys.held(kHand));
  EXPECT_EQ(*h.invoke("main", "plugin:global-shortcut|is_registered", {{"shortcut", "Ctrl+Alt+H"}}), json(false));
}

TEST(GlobalShortcut, BindingsEndWithTheirPage) {
  for (auto kind : {platform::WindowEvent::Kind::page_loading, platform::WindowEvent::Kind::web_process_ended}) {
    Harness h;
    ASSERT_TRUE(h.register_hand().ok());
    // Another window's page loading leaves the main window's key alone.
    h.platform.window("overlay")->deliver(kind);
    EXPECT_TRUE(h.keys.held(kHand));
    h.platform.window("main")->deliver(kind);
    EXPECT_FALSE(h.keys.held(kHand));
    EXPECT_EQ(*h.invoke("main", "plugin:global-shortcut|is_registered", {{"shortcut", "Ctrl+Alt+H"}}), json(false));
    // The new page registers afresh.
    ASSERT_TRUE(h.register_hand("main", 1).ok());
    ASSERT_TRUE(h.keys.press(kHand));
    auto sent = h.channel_messages("main");
    // One press gives one message, on channel 1: the old page's channel 7 is gone.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["channel"], 1);
  }
}

TEST(GlobalShortcut, LetsEveryKeyGoWhenTheProgramEnds) {
  Harness h;
  ASSERT_TRUE(h.register_hand().ok());
  // Destroying the object plays the program's end; h.keys lives on, so the release can be seen.
  h.shortcuts.reset();
  EXPECT_FALSE(h.keys.held(kHand));
}

}  // namespace
