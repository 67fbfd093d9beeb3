/*
 * Checks the tray icon's whole life: setup, menu choices, clicks, title changes and the reset on
 * sign-out. Each test runs tray code against the fixture's fakes, then compares the fake icon's
 * fields, the panel's visibility and the ordered trail of callbacks. Failures are injected by name
 * or by text, and the same text must come back from a call that reports errors, while sign-out
 * carries on past them.
 */
#include <gtest/gtest.h>

#include "tray/icon.h"
#include "tray_fixture.h"

namespace {

using namespace tray_test;
using E = rdz::platform::TrayEvent;
using rdz::platform::fake::FakeMenuItem;

TEST(Tray, SetupBuildsTheIconAndItsMenuInOrder) {
  TrayFixture f;
  ASSERT_TRUE(tray::setup(f.host()));

  auto& icon = f.icon();
  EXPECT_EQ(icon.options.id, "tray");
  EXPECT_EQ(icon.tooltip, "Rarederuza");
  EXPECT_EQ(icon.title, "");
  EXPECT_TRUE(icon.icon_as_template);
  EXPECT_FALSE(icon.options.menu_on_left_click);
  EXPECT_EQ(icon.options.icon.width, 96);
  EXPECT_EQ(icon.options.icon.height, 96);

  std::vector<std::string> ids, titles;
  for (auto& item : icon.options.menu) {
    ids.push_back(item->id());
    titles.push_back(item->title());
    EXPECT_TRUE(item->enabled()) << item->id();
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"open", "tray_check_updates", "quit"}));
  EXPECT_EQ(titles, (std::vector<std::string>{"Open Rarederuza", "Check for Updates\xE2\x80\xA6", "Quit"}));

  // The update item is the one the update host retitles.
  ASSERT_EQ(f.update_menu.items.size(), 1u);
  // This compares handles, not titles: the list and the menu must share one object, or a later
  // retitle would not show in the tray.
  EXPECT_EQ(f.update_menu.items[0], icon.options.menu[1]);
  ASSERT_TRUE(update_menu::set_update_menu(f.update_menu, true));
  EXPECT_EQ(icon.options.menu[1]->title(), "Restart to Update");
}

TEST(Tray, TheStoredIconIsA96PixelRgbaPng) {
  // Colour type 6 (RGBA) at 8 bits, read from the header itself.
  ASSERT_GT(tray::kIconPng.size(), 26u);
  EXPECT_EQ(tray::kIconPng.substr(1, 3), "PNG");
  // A PNG starts with 8 signature bytes, then a 4-byte chunk length and a 4-byte chunk type, so
  // the width begins at byte 16 and the height at 20. Both are big-endian, and 0x60 is 96. The
  // length 8 is passed because the literal holds NUL bytes that would otherwise end it at once.
  EXPECT_EQ(tray::kIconPng.substr(16, 8), std::string_view("\0\0\0\x60\0\0\0\x60", 8));
  EXPECT_EQ(tray::kIconPng[24], 8);
  EXPECT_EQ(tray::kIconPng[25], 6);
}

TEST(Tray, SetupStopsAtTheFirstFailure) {
  struct Case {
    const char* name;
    void (*arrange)(TrayFixture&);
    const char* error;
  };
  const Case cases[] = {
      {"menu item", [](TrayFixture& f) { f.menus.fail_create = "no menus"; }, "no menus"},
      {"image", [](TrayFixture& f) { f.trays.fail_decode = "bad image"; }, "bad image"},
      {"icon", [](TrayFixture& f) { f.trays.fail_build = "no tray"; }, "no tray"},
  };
  for (const auto& c : cases) {
    // A new fixture for each case keeps one injected failure from reaching the next.
    TrayFixture f;
    c.arrange(f);
    auto s = tray::setup(f.host());
    ASSERT_FALSE(s) << c.name;
    EXPECT_EQ(s.error(), c.error) << c.name;
    // Whichever step failed, no icon may stay registered.
    EXPECT_EQ(f.trays.icon("tray"), nullptr) << c.name;
  }
}

TEST(Tray, MenuChoices) {
  TrayFixture f;
  ASSERT_TRUE(tray::setup(f.host()));

  f.icon().choose("open");
  EXPECT_EQ(f.trail.steps, (std::vector<std::string>{"show_main"}));

  // The main window comes forward before it hears of the update item,
  // and hears of it even when coming forward failed.
  f.trail.steps.clear();
  f.show_main_fails = true;
  // Index 1 is the update item in the order the setup test pins. It is chosen on the item itself,
  // not by id through the icon.
  static_cast<FakeMenuItem&>(*f.icon().options.menu[1]).choose();
  EXPECT_EQ(f.trail.steps, (std::vector<std::string>{"show_main", "main:qm://menu-update"}));

  f.trail.steps.clear();
  f.icon().choose("quit");
  EXPECT_EQ(f.trail.steps, (std::vector<std::string>{"exit:0"}));

  f.trail.steps.clear();
  tray::on_tray_menu_event(f.host(), "check_updates");  // the application menu's id, not the tray's
  tray::on_tray_menu_event(f.host(), "");
  EXPECT_TRUE(f.trail.steps.empty());
}

// A full right click arrives as a press and a release, and only the press may open the menu, so
// the count stays at 1. The left button works the other way round: the press does nothing and the
// release toggles the panel.
TEST(Tray, OnlyALeftReleaseTogglesThePanelAndOnlyTheSecondaryClickOpensTheMenu) {
  struct Case {
    const char* name;
    E event;
    bool toggles;
    bool menu;
  };
  const rdz::platform::TrayRect at{{900, 0, 24, 24}, false};
  const Case cases[] = {
      {"left release", {E::Kind::click, E::Button::left, E::State::released, at}, true, false},
      {"left press", {E::Kind::click, E::Button::left, E::State::pressed, at}, false, false},
      {"right press", {E::Kind::click, E::Button::right, E::State::pressed, at}, false, true},
      {"right release", {E::Kind::click, E::Button::right, E::State::released, at}, false, false},
      {"middle release", {E::Kind::click, E::Button::middle, E::State::released, at}, false, false},
      {"double click", {E::Kind::double_click, E::Button::left, E::State::released, at}, false, false},
      {"enter", {E::Kind::enter, E::Button::left, E::State::released, at}, false, false},
      {"move", {E::Kind::move, E::Button::left, E::State::released, at}, false, false},
      {"leave", {E::Kind::leave, E::Button::left, E::State::released, at}, false, false},
  };
  for (const auto& c : cases) {
    TrayFixture f;
    ASSERT_TRUE(tray::setup(f.host()));
    f.icon().click(c.event);
    EXPECT_EQ(f.panel().visible, c.toggles) << c.name;
    EXPECT_EQ(f.icon().menu_opened, c.menu ? 1 : 0) << c.name;
  }

  // No window events are forwarded here, so no focus loss comes between the clicks. The second one
  // finds the panel visible and hides it.
  TrayFixture f;
  ASSERT_TRUE(tray::setup(f.host()));
  f.icon().click(left_release());
  f.icon().click(left_release());
  EXPECT_FALSE(f.panel().visible) << "a second left click closes the panel";
}

TEST(Tray, SetTrayTitle) {
  TrayFixture f;
  // Before setup there is no icon to write to, and that is reported as an error rather than
  // ignored.
  auto missing = tray::set_tray_title(f.host(), "3 here");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "tray icon is missing");

  ASSERT_TRUE(tray::setup(f.host()));
  ASSERT_TRUE(tray::set_tray_title(f.host(), "3 here"));
  EXPECT_EQ(f.icon().title, "3 here");
  ASSERT_TRUE(tray::set_tray_title(f.host(), ""));
  EXPECT_EQ(f.icon().title, "");

  f.icon().fail("set_title", "tray went away");
  auto failed = tray::set_tray_title(f.host(), "x");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "tray went away");
}

TEST(Tray, SignedOutResetsTheItemAndHidesPanelAndOverlay) {
  TrayFixture f;
  ASSERT_TRUE(tray::setup(f.host()));
  ASSERT_TRUE(tray::set_tray_title(f.host(), "Focus 12m"));
  // Title, tooltip and template flag are all moved away from their setup values, so the checks
  // below can only pass if sign-out puts them back.
  ASSERT_TRUE(f.icon().set_tooltip("something else"));
  ASSERT_TRUE(f.icon().set_icon_as_template(false));
  f.icon().click(left_release());
  ASSERT_TRUE(f.panel().visible);

  tray::tray_signed_out(f.host());
  EXPECT_EQ(f.icon().title, "");
  EXPECT_EQ(f.icon().tooltip, "Rarederuza");
  // Setup hands its image over in the icon's options and does not count as a set, so this one set
  // comes from the sign-out.
  EXPECT_EQ(f.icon().icon_sets, 1);
  EXPECT_TRUE(f.icon().icon_as_template);
  EXPECT_FALSE(f.panel().visible);
  EXPECT_EQ(f.trail.count("hide_overlay"), 1);
}

TEST(Tray, SignedOutGoesOnWhenEveryStepFails) {
  TrayFixture f;
  ASSERT_TRUE(tray::setup(f.host()));
  ASSERT_TRUE(tray::set_tray_title(f.host(), "Focus 12m"));
  ASSERT_TRUE(f.icon().set_icon_as_template(false));
  f.icon().click(left_release());
  f.icon().fail("set_title", "x");
  f.icon().fail("set_tooltip", "x");
  f.trays.fail_decode = "bad image";  // skips the icon and the template step
  f.hide_overlay_fails = true;

  tray::tray_signed_out(f.host());
  EXPECT_EQ(f.icon().icon_sets, 0);
  EXPECT_FALSE(f.icon().icon_as_template);
  // The panel and the overlay come after the icon steps, yet both are still reached.
  EXPECT_FALSE(f.panel().visible);
  EXPECT_EQ(f.trail.count("hide_overlay"), 1);

  // Without a tray icon and with a panel that cannot hide, the overlay
  // still goes.
  TrayFixture bare;
  // There is no icon to click in this fixture, so the panel is made visible by hand.
  bare.panel().visible = true;
  bare.panel().fail("hide", "cannot hide");
  tray::tray_signed_out(bare.host());
  EXPECT_EQ(bare.trail.count("hide_overlay"), 1);
}

}  // namespace
