/*
 * Checks the update item that sits in both the application menu and the tray menu. new_item makes
 * an item and registers its handle in UpdateMenu, set_update_menu walks those handles to retitle
 * them, and setup_app_menu puts one item into the default menu, installs that menu and handles the
 * choice. The tests run these against fake menus, with failures set by text, and read back the
 * installed menu, the registered handles and the order of calls.
 */
#include "update_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_services.h"

namespace {

using rdz::platform::fake::FakeMenu;
using rdz::platform::fake::FakeMenuItem;
using rdz::platform::fake::FakeMenus;
namespace um = rdz::update_menu;

// Every call the update item makes, in order: show_main and emitted events.
struct Trail : rdz::framework::EventSink {
  std::vector<std::string> steps;
  bool show_fails = false;

  // The payload is part of the step, so a test also sees what was sent: a null payload ends the
  // step in ":null".
  void emit(const std::string& event, const nlohmann::json& payload) override {
    steps.push_back("all:" + event + ":" + payload.dump());
  }
  void emit_to(const std::string& label, const std::string& event, const nlohmann::json& payload) override {
    steps.push_back(label + ":" + event + ":" + payload.dump());
  }
  // The returned callback captures this, so the Trail must outlive every call to it.
  um::ShowMain show_main() {
    return [this]() -> rdz::Status {
      // Recorded before the failure is returned, so a failed show still appears in the steps.
      steps.push_back("show_main");
      if (show_fails) return rdz::err("main window is missing");
      return rdz::ok();
    };
  }
};

// The cast holds because the items in these tests come from FakeMenus.
FakeMenuItem& fake(const std::shared_ptr<rdz::platform::MenuItem>& item) { return static_cast<FakeMenuItem&>(*item); }

TEST(UpdateMenu, TitlesAreExact) {
  EXPECT_EQ(std::string(um::kCheckTitle), "Check for Updates\xE2\x80\xA6");  // one U+2026, not "..."
  EXPECT_EQ(std::string(um::kRestartTitle), "Restart to Update");
}

TEST(UpdateMenu, SetupPutsTheItemSecondInTheApplicationSubmenu) {
  um::UpdateMenu state;
  FakeMenus menus;
  Trail trail;
  ASSERT_TRUE(um::setup_app_menu(state, menus, trail.show_main(), trail));

  ASSERT_NE(menus.installed(), nullptr);
  EXPECT_EQ(menus.installed()->titles(), (std::vector<std::string>{"Rarederuza", "Edit"}));
  // The default submenu already holds About, Hide and Quit; the new item goes in at index 1, after
  // About.
  EXPECT_EQ(menus.installed()->fake_submenu(0)->titles(),
            (std::vector<std::string>{"About Rarederuza", "Check for Updates\xE2\x80\xA6", "Hide Rarederuza",
                                      "Quit Rarederuza"}));
  EXPECT_EQ(menus.installed()->fake_submenu(1)->titles(), (std::vector<std::string>{"Copy"}));
  ASSERT_EQ(state.items.size(), 1u);
  EXPECT_EQ(state.items[0]->id(), "check_updates");
  EXPECT_TRUE(state.items[0]->enabled());
  // The registered handle is the item that sits in the menu.
  EXPECT_EQ(menus.installed()->fake_submenu(0)->nodes[1].item, state.items[0]);
  EXPECT_TRUE(menus.has_handler());
}

// Without a submenu in first place there is nowhere to put the item. Setup treats that as success
// and leaves the menus alone.
TEST(UpdateMenu, NoApplicationSubmenuInstallsNothing) {
  struct Case {
    const char* name;
    std::function<void(FakeMenu&)> build;
  };
  const Case cases[] = {
      {"empty menu", [](FakeMenu&) {}},
      {"first entry is an item",
       [](FakeMenu& m) {
         m.add_item("x", "Loose item");
         // There is a submenu here, but in second place; setup must not go looking for it.
         m.add_submenu("Edit");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    um::UpdateMenu state;
    FakeMenus menus;
    // Replaces the usual default menu with an empty one that the case then fills.
    menus.next_default = std::make_unique<FakeMenu>();
    c.build(*menus.next_default);
    Trail trail;
    EXPECT_TRUE(um::setup_app_menu(state, menus, trail.show_main(), trail));
    EXPECT_EQ(menus.installed(), nullptr);
    EXPECT_FALSE(menus.has_handler());
    EXPECT_TRUE(state.items.empty());
    // The item is not even made, so no unused handle is left in the list.
    EXPECT_TRUE(menus.created.empty());
  }
}

TEST(UpdateMenu, SetupFailuresAreReturnedAndInstallNothing) {
  struct Case {
    const char* name;
    std::function<void(FakeMenus&)> arrange;
    const char* text;
  };
  // Each case breaks a single step, and its text must come back unchanged as the error.
  const Case cases[] = {
      {"default menu", [](FakeMenus& m) { m.fail_default = "no default menu"; }, "no default menu"},
      {"listing entries", [](FakeMenus& m) { m.next_default->fail_entries = "cannot list"; }, "cannot list"},
      {"making the item", [](FakeMenus& m) { m.fail_create = "no item"; }, "no item"},
      {"inserting", [](FakeMenus& m) { m.next_default->fake_submenu(0)->fail_insert = "no room"; }, "no room"},
      {"installing", [](FakeMenus& m) { m.fail_install = "refused"; }, "refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    um::UpdateMenu state;
    FakeMenus menus;
    c.arrange(menus);
    Trail trail;
    auto s = um::setup_app_menu(state, menus, trail.show_main(), trail);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), c.text);
    EXPECT_EQ(menus.installed(), nullptr);
    // This holds for the refused install too: no handler may be left set for a menu that is not
    // there.
    EXPECT_FALSE(menus.has_handler());
  }
}

TEST(UpdateMenu, ReadyRetitlesEveryItemAndBack) {
  um::UpdateMenu state;
  FakeMenus menus;
  Trail trail;
  ASSERT_TRUE(um::setup_app_menu(state, menus, trail.show_main(), trail));
  // Stands in for the tray's own call: making an item also registers it, so one set_update_menu
  // call reaches both menus.
  auto tray = um::new_item(state, menus, um::kTrayItemId);
  ASSERT_TRUE(tray);
  EXPECT_EQ((*tray)->title(), um::kCheckTitle);
  ASSERT_EQ(state.items.size(), 2u);
  EXPECT_EQ(state.items[1]->id(), "tray_check_updates");

  ASSERT_TRUE(um::set_update_menu(state, true));
  EXPECT_EQ(menus.installed()->fake_submenu(0)->titles()[1], "Restart to Update");
  EXPECT_EQ((*tray)->title(), "Restart to Update");

  ASSERT_TRUE(um::set_update_menu(state, false));
  EXPECT_EQ(menus.installed()->fake_submenu(0)->titles()[1], "Check for Updates\xE2\x80\xA6");
  EXPECT_EQ((*tray)->title(), "Check for Updates\xE2\x80\xA6");

  // A new item always starts unready, whatever the others say.
  ASSERT_TRUE(um::set_update_menu(state, true));
  auto late = um::new_item(state, menus, "late");
  ASSERT_TRUE(late);
  EXPECT_EQ((*late)->title(), um::kCheckTitle);
}

// Items are retitled in the order they were registered, and the first error ends the walk with no
// rollback. If item 1 fails, item 0 already reads "Restart to Update" and keeps it, so the two
// menus can disagree after an error.
TEST(UpdateMenu, FirstRetitleFailureStopsTheRest) {
  struct Case {
    const char* name;
    // An index into state.items: 0 is the application menu's item, 1 the tray's.
    std::size_t failing;
    const char* first_after;
    const char* second_after;
  };
  const Case cases[] = {
      {"first item fails: the second is not touched", 0, um::kCheckTitle, um::kCheckTitle},
      {"second item fails: the first keeps its new title", 1, um::kRestartTitle, um::kCheckTitle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    um::UpdateMenu state;
    FakeMenus menus;
    auto a = um::new_item(state, menus, um::kAppMenuItemId);
    auto b = um::new_item(state, menus, um::kTrayItemId);
    ASSERT_TRUE(a && b);
    fake(state.items[c.failing]).fail_set_title = "menu gone";
    auto s = um::set_update_menu(state, true);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), "menu gone");
    EXPECT_EQ((*a)->title(), c.first_after);
    EXPECT_EQ((*b)->title(), c.second_after);
  }
}

TEST(UpdateMenu, AFailedItemIsNotRegistered) {
  um::UpdateMenu state;
  FakeMenus menus;
  menus.fail_create = "no item";
  auto item = um::new_item(state, menus, um::kTrayItemId);
  ASSERT_FALSE(item);
  EXPECT_EQ(item.error(), "no item");
  EXPECT_TRUE(state.items.empty());
  // An empty list is a success, so a caller need not check whether any item was made.
  EXPECT_TRUE(um::set_update_menu(state, true));  // nothing to retitle
}

TEST(UpdateMenu, ChoosingTheItemShowsMainThenTellsIt) {
  struct Case {
    const char* id;
    bool show_fails;
    std::vector<std::string> steps;
  };
  // The window is shown before the event is sent, and the event carries a null payload.
  const std::vector<std::string> chosen = {"show_main", "main:qm://menu-update:null"};
  // The id must match exactly. A longer id, a shorter one and one with a different capital all
  // leave the steps empty, which means that neither the window nor the page hears of them.
  const Case cases[] = {
      {"check_updates", false, chosen},   {"check_updates", true, chosen},  // a failed show still tells the page
      {"check_updates_later", false, {}}, {"Check_updates", false, {}},
      {"check_update", false, {}},        {"about", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    um::UpdateMenu state;
    FakeMenus menus;
    Trail trail;
    trail.show_fails = c.show_fails;
    // A setup for each case gives it a handler bound to its own Trail; deliver then passes the id
    // to that handler.
    ASSERT_TRUE(um::setup_app_menu(state, menus, trail.show_main(), trail));
    menus.deliver(c.id);
    EXPECT_EQ(trail.steps, c.steps);
  }
}

}  // namespace
