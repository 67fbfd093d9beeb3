/*
 * Covers where the tray panel opens and when it closes. The placement table calls the arithmetic
 * directly, the toggle tests run it through window scale, size and monitor queries, and the blur
 * tests feed focus events and move the fake clock by hand. Two delays matter throughout: a focus
 * loss closes the panel after 400 ms, and for the first 300 ms a click does not reopen a panel
 * that has been hidden.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tray_fixture.h"

namespace {

using namespace tray_test;
using namespace std::chrono_literals;
using rdz::platform::Point;
using rdz::platform::Rect;
using rdz::platform::Size;
using Kind = rdz::platform::WindowEvent::Kind;

TEST(PanelPlacement, Table) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    Rect icon;
    Size panel;
    // With no monitor the result is neither clamped to an edge nor turned upwards; only the
    // rounding and the 32-bit limits remain.
    std::optional<Rect> monitor;
    Point want;
  };
  const Rect screen{0, 0, 1920, 1080};
  // The left edge is the icon's centre less half the panel: 900 + 12 - 150 = 762, and the top is
  // the icon's bottom, 24. At icon x 1900 that gives 1762, cut to 1920 - 300 = 1620. On the
  // 200-wide monitor the right limit is 50 + 200 - 300 = -50, so the left edge, 50, has to win
  // over it. Opening upwards uses the icon's top: 1056 - 420 = 636. The half-way case goes by the
  // icon's top, 540, not by its centre at 552.
  const Case cases[] = {
      {"centred under the icon", {900, 0, 24, 24}, {300, 420}, screen, {762, 24}},
      {"a half rounds away from zero", {900.5, 0, 24, 24}, {300, 420}, screen, {763, 24}},
      {"right edge clamps inside", {1900, 0, 24, 24}, {300, 420}, screen, {1620, 24}},
      {"left edge clamps inside", {4, 0, 24, 24}, {300, 420}, screen, {0, 24}},
      {"narrow monitor keeps its left edge", {100, 0, 24, 24}, {300, 420}, Rect{50, 0, 200, 800}, {50, 24}},
      {"second monitor's left edge", {1930, 0, 24, 24}, {300, 420}, Rect{1920, 0, 1280, 1024}, {1920, 24}},
      {"lower half opens upwards", {900, 1056, 24, 24}, {300, 420}, screen, {762, 636}},
      {"upwards never above the monitor", {900, 700, 24, 24}, {300, 1000}, Rect{0, 0, 1920, 1080}, {762, 0}},
      {"exactly half way still opens down", {900, 540, 24, 24}, {300, 420}, screen, {762, 564}},
      {"no monitor: as computed", {1900, 2000, 24, 24}, {300, 420}, std::nullopt, {1762, 2024}},
      {"negative halves round away from zero", {-11, 0, 0, 0}, {0, 0}, std::nullopt, {-11, 0}},
      {"negative half", {-10.5, 0, 0, 0}, {0, 0}, std::nullopt, {-11, 0}},
      {"NaN becomes 0", {nan, nan, 24, 24}, {300, 420}, std::nullopt, {0, 0}},
      {"beyond 32 bits is limited", {1e12, -1e12, 0, 0}, {0, 0}, std::nullopt, {2147483647, -2147483648.0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tray::place_panel(c.icon, c.panel, c.monitor), c.want) << c.name;
  }
}

// The full path: the window's scale, its size, the monitor under the icon.
TEST(PanelToggle, PlacesInPhysicalPixelsAndShowsFocused) {
  // The table gives wanted positions in logical units while the placing is done in physical ones.
  // At scale 2 the icon at 900 becomes 1800 and 48 wide, and the panel 600 wide: 1800 + 24 - 300 =
  // 1524, which is 762 logical. At the right edge the limit is 3840 - 600 = 3240, or 1620 logical.
  struct Case {
    const char* name;
    double scale;
    rdz::platform::TrayRect icon;
    Point want_logical;
  };
  const Case cases[] = {
      {"scale 1", 1, {{900, 0, 24, 24}, false}, {762, 24}},
      {"scale 2, logical icon", 2, {{900, 0, 24, 24}, false}, {762, 24}},
      {"scale 2, same icon in physical pixels", 2, {{1800, 0, 48, 48}, true}, {762, 24}},
      {"scale 2, right edge", 2, {{1900, 0, 20, 24}, false}, {1620, 24}},
  };
  for (const auto& c : cases) {
    TrayFixture f;
    f.platform.set_monitors({rdz::platform::Monitor{
        "A", {0, 0, 1920, 1080}, {0, 24, 1920, 1056}, c.scale, int(1920 * c.scale), int(1080 * c.scale)}});
    auto host = f.panel_host();
    tray::toggle_panel(host, c.icon);
    EXPECT_EQ(*f.panel().position(), c.want_logical) << c.name;
    EXPECT_TRUE(f.panel().visible) << c.name;
    EXPECT_TRUE(f.panel().focused) << c.name;
  }
}

TEST(PanelToggle, FailingQueriesFallBackAndFailingOperationsAreIgnored) {
  TrayFixture f;
  f.platform.set_monitors({});  // no scale factor, no monitor
  f.panel().fail("size", "gone");
  f.panel().fail("is_visible", "gone");
  // A panel that cannot be moved or focused must still be shown, wherever it is.
  f.panel().fail("set_position", "no");
  f.panel().fail("focus", "no");
  auto host = f.panel_host();
  tray::toggle_panel(host, {{900, 0, 24, 24}, false});
  EXPECT_TRUE(f.panel().visible);

  f.panel().heal("set_position");
  // The visibility query still fails and counts as hidden, so the next toggle opens the panel
  // again, this time with a position that can be set.
  f.panel().visible = false;
  tray::toggle_panel(host, {{900, 0, 24, 24}, false});
  EXPECT_EQ(*f.panel().position(), (Point{762, 24})) << "300 × 420 at scale 1 when nothing answers";

  TrayFixture none;
  none.panel_exists = false;
  auto bare = none.panel_host();
  tray::toggle_panel(bare, {{900, 0, 24, 24}, false});  // nothing to do, nothing breaks
  EXPECT_TRUE(tray::hide(bare, "test"));
}

struct PanelBlurTest : ::testing::Test {
  TrayFixture f;
  // Built from f, so it must stay declared after it.
  tray::PanelHost host = f.panel_host();

  void SetUp() override {
    // The fixture wires the events itself; without this, deliver would never reach the blur logic.
    f.panel().on_event([this](rdz::platform::WindowEvent& e) { tray::on_panel_window_event(host, e); });
    tray::toggle_panel(host, {{900, 0, 24, 24}, false});
    ASSERT_TRUE(f.panel().visible);
  }
  int closing_events() const { return f.trail.count("panel:qm://panel-closing"); }
};

TEST_F(PanelBlurTest, FocusLossAnnouncesTheCloseAndHidesAfter400ms) {
  f.panel().deliver(Kind::unfocused);
  EXPECT_EQ(closing_events(), 1);
  // The pending close is known by its token, here the first one; an empty value means that no
  // close is pending.
  EXPECT_EQ(f.blur.state.closing, std::optional<std::uint64_t>(1));
  f.platform.advance(399ms);
  EXPECT_TRUE(f.panel().visible);
  f.platform.advance(1ms);
  EXPECT_FALSE(f.panel().visible);
  EXPECT_EQ(f.blur.state.closing, std::nullopt);
}

TEST_F(PanelBlurTest, FocusBackWithinTheDelayCancelsTheClose) {
  f.panel().deliver(Kind::unfocused);
  f.platform.advance(200ms);
  f.panel().deliver(Kind::focused);
  EXPECT_EQ(f.blur.state.closing, std::nullopt);
  // This runs well past the 400 ms mark of the cancelled close.
  f.platform.advance(1s);
  EXPECT_TRUE(f.panel().visible);

  // The next focus loss gets a fresh token and closes on its own schedule.
  f.panel().deliver(Kind::unfocused);
  EXPECT_EQ(closing_events(), 2);
  f.platform.advance(400ms);
  EXPECT_FALSE(f.panel().visible);
}

TEST_F(PanelBlurTest, TwoFocusLossesIssueOneToken) {
  f.panel().deliver(Kind::unfocused);
  f.platform.advance(100ms);
  f.panel().deliver(Kind::unfocused);
  EXPECT_EQ(closing_events(), 1);
  EXPECT_EQ(f.blur.state.close_seq, 1u);
  // 100 + 300 ms is 400 ms after the first loss. Had the second loss restarted the delay, the
  // panel would still be visible.
  f.platform.advance(300ms);
  EXPECT_FALSE(f.panel().visible) << "the first loss's close still runs at 400 ms";
}

TEST_F(PanelBlurTest, AStaleCloseDoesNotHideAPanelOpenedAgain) {
  f.panel().deliver(Kind::unfocused);
  ASSERT_TRUE(tray::hide(host, "hide_panel"));  // the view finished its motion early
  // 350 ms lies between the two delays: past the 300 ms guard, so the toggle opens the panel, but
  // before the first close falls due at 400 ms.
  f.platform.advance(350ms);
  tray::toggle_panel(host, {{900, 0, 24, 24}, false});  // reopened after the guard
  ASSERT_TRUE(f.panel().visible);
  f.platform.advance(100ms);  // the first close's timer falls due here
  EXPECT_TRUE(f.panel().visible);
}

TEST_F(PanelBlurTest, TheClickThatTookFocusDoesNotReopenThePanel) {
  // Focus goes to the tray, the close runs, then the same click arrives.
  f.panel().deliver(Kind::unfocused);
  ASSERT_TRUE(tray::hide(host, "hide_panel"));
  f.platform.advance(299ms);
  tray::toggle_panel(host, {{900, 0, 24, 24}, false});
  EXPECT_FALSE(f.panel().visible) << "inside the 300 ms guard";
  f.platform.advance(1ms);
  tray::toggle_panel(host, {{900, 0, 24, 24}, false});
  EXPECT_TRUE(f.panel().visible) << "a click after the guard opens it";
}

// No time has passed since the focus loss, so the guard would apply, but a visible panel is hidden
// without regard to it.
TEST_F(PanelBlurTest, AClickOnTheOpenPanelClosesItAndCancelsTheClose) {
  f.panel().deliver(Kind::unfocused);
  tray::toggle_panel(host, {{900, 0, 24, 24}, false});
  EXPECT_FALSE(f.panel().visible);
  EXPECT_EQ(f.blur.state.closing, std::nullopt);
}

TEST_F(PanelBlurTest, FocusLossOfAHiddenPanelDoesNothing) {
  ASSERT_TRUE(tray::hide(host, "test"));
  f.panel().deliver(Kind::unfocused);
  EXPECT_EQ(closing_events(), 0);
  // With no blur time recorded, this event leaves nothing behind for a later click to be measured
  // against.
  EXPECT_EQ(f.blur.state.blurred_at, std::nullopt);
  f.panel().fail("is_visible", "gone");
  f.panel().visible = true;
  f.panel().deliver(Kind::unfocused);
  EXPECT_EQ(closing_events(), 0) << "an unanswered visibility counts as hidden";
}

// Toggling ignores window errors, but hide hands them to its caller.
TEST_F(PanelBlurTest, HideReportsTheWindowError) {
  f.panel().fail("hide", "cannot hide");
  auto s = tray::hide(host, "hide_panel");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "cannot hide");
}

}  // namespace
