/*
 * Tests the notification commands from a page's message to the fake notification server and back.
 * `Notifications` registers its commands on the router, and the harness sends messages through the
 * platform as a page does, so parsing, window permissions and replies are all exercised. The tests
 * steer the outcome by changing the fake server between calls, making it unreachable, refusing or
 * differently capable, and then read what it was shown.
 */
#include "framework/notifications.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/fake/fake_notifications.h"

namespace {

using namespace rdz;
using namespace rdz::framework;
using nlohmann::json;

// The base class is built before the members, so its platform and router exist when the server and
// the commands are attached to them.
struct Harness : app_test::AppWorld {
  platform::fake::FakeNotificationServer server{platform};
  std::unique_ptr<Notifications> notifications;

  Harness() {
    notifications = std::make_unique<Notifications>(server, "Rarederuza");
    notifications->add_to(*router);
  }

  // Invokes as a page would; the server answers on the main loop.
  Result<json> invoke(const std::string& window, const std::string& command, json args = json::object()) {
    std::optional<Result<std::string>> answer;
    platform.send_message(
        {window, "rdz://app/index.html", json{{"command", command}, {"args", args}}.dump(), [&](Result<std::string> r) {
           // A second reply would silently overwrite the first, so it is reported here.
           EXPECT_FALSE(answer.has_value()) << "answered twice";
           answer = r;
         }});
    platform.drain();
    EXPECT_TRUE(answer.has_value()) << command << " got no answer";
    if (!answer) return err("no answer");
    // Replies arrive as text. An error keeps its text, while a success is parsed so that tests can
    // compare JSON values.
    if (!*answer) return err(answer->error());
    return json::parse(**answer);
  }
};

TEST(NotificationMarkup, EscapesOnlyTheThreeMarkupCharacters) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain Zoë 🐈", "plain Zoë 🐈"},
      {"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"},
      {"Tom & Jerry", "Tom &amp; Jerry"},
      {"&amp; already", "&amp;amp; already"},
      {"<a href=\"x\">'q'</a>", "&lt;a href=\"x\"&gt;'q'&lt;/a&gt;"},
      {"", ""},
  };
  // Quotes pass through, and escaping is not idempotent: the ampersand of an existing "&amp;" is
  // escaped again, so already escaped text shows exactly as it was sent.
  for (const auto& c : cases) EXPECT_EQ(escape_markup(c.in), c.out) << c.in;
}

TEST(NotificationCommands, PermissionFollowsWhetherAServerAnswers) {
  Harness h;
  EXPECT_EQ(*h.invoke("main", "plugin:notification|is_permission_granted"), json(true));
  EXPECT_EQ(*h.invoke("main", "plugin:notification|request_permission"), json("granted"));
  EXPECT_EQ(*h.invoke("main", "plugin:notification|permission_state"), json("granted"));

  // The same harness has just reported "granted", so these checks also show that the earlier
  // result is not kept: each question depends on the server's present state.
  h.server.unreachable = "The name org.freedesktop.Notifications was not provided";
  EXPECT_EQ(*h.invoke("main", "plugin:notification|is_permission_granted"), json(false));
  EXPECT_EQ(*h.invoke("main", "plugin:notification|request_permission"), json("denied"));
  EXPECT_EQ(*h.invoke("main", "plugin:notification|permission_state"), json("denied"));
  auto shown = h.invoke("main", "plugin:notification|notify", {{"title", "t"}, {"body", "b"}});
  ASSERT_FALSE(shown.ok());
  EXPECT_NE(shown.error().find("no notification server"), std::string::npos) << shown.error();

  // A server that appears later is found without a restart.
  h.server.unreachable.reset();
  EXPECT_EQ(*h.invoke("main", "plugin:notification|is_permission_granted"), json(true));
}

TEST(NotificationCommands, BodyIsEscapedOnlyForServersThatReadMarkup) {
  Harness h;
  const json args = {{"title", "Zoë <i>mentioned</i> you"}, {"body", "<a href=\"https://x\">click</a> & run"}};
  ASSERT_TRUE(h.invoke("main", "plugin:notification|notify", args).ok());
  // This list names no markup capability, so the second body must go out unescaped; otherwise its
  // reader would see the entities. The change takes effect on the next call, without building
  // `Notifications` again.
  h.server.caps = {"body", "actions"};
  ASSERT_TRUE(h.invoke("main", "plugin:notification|notify", args).ok());
  ASSERT_EQ(h.server.shown.size(), 2u);
  EXPECT_EQ(h.server.shown[0].app_name, "Rarederuza");
  EXPECT_EQ(h.server.shown[0].body, "&lt;a href=\"https://x\"&gt;click&lt;/a&gt; &amp; run");
  EXPECT_EQ(h.server.shown[1].body, "<a href=\"https://x\">click</a> & run");
  // The summary is never markup, so it goes as it stands.
  EXPECT_EQ(h.server.shown[0].summary, "Zoë <i>mentioned</i> you");
  EXPECT_EQ(h.server.shown[1].summary, "Zoë <i>mentioned</i> you");
}

TEST(NotificationCommands, BadArgumentsAndRefusalsAreErrorsNotSuccess) {
  Harness h;
  // In turn: no title, a title that is not a string, and a body that is not a string. The body may
  // be left out, as the next call shows, but may not have the wrong type.
  for (const json& args : {json::object(), json{{"title", 3}}, json{{"title", "t"}, {"body", 5}}}) {
    EXPECT_FALSE(h.invoke("main", "plugin:notification|notify", args).ok()) << args;
  }
  EXPECT_TRUE(h.invoke("main", "plugin:notification|notify", {{"title", "only a title"}}).ok());
  EXPECT_EQ(h.server.shown.back().body, "");

  // Here the server is reachable but turns the notification down, and its reason has to reach the
  // page.
  h.server.refuse = "server full";
  auto shown = h.invoke("main", "plugin:notification|notify", {{"title", "t"}, {"body", "b"}});
  ASSERT_FALSE(shown.ok());
  EXPECT_NE(shown.error().find("server full"), std::string::npos);
  // The one entry is the title-only call: neither the malformed calls nor the refused one were
  // recorded.
  EXPECT_EQ(h.server.shown.size(), 1u);
}

TEST(NotificationCommands, OnlyTheMainWindowMayUseThem) {
  Harness h;
  for (const char* window : {"overlay", "panel"}) {
    for (const char* command : {"plugin:notification|notify", "plugin:notification|is_permission_granted",
                                "plugin:notification|request_permission", "plugin:notification|permission_state"}) {
      // All four commands get the same arguments. The refusal must name the permission, so a
      // complaint about arguments would not pass.
      auto answer = h.invoke(window, command, {{"title", "t"}});
      ASSERT_FALSE(answer.ok()) << window << " " << command;
      EXPECT_NE(answer.error().find("permission denied"), std::string::npos) << answer.error();
    }
  }
  // The refusals must come before the server is asked to show anything.
  EXPECT_TRUE(h.server.shown.empty());
}

}  // namespace
