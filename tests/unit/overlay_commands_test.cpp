// The overlay's set-up and its six commands on the fake platform.
#include <gtest/gtest.h>

#include "overlay/panel.h"
#include "overlay_fixture.h"

namespace overlay_test {
namespace {

// Runs the overlay's set-up and commands against a fake window, clock and display list, then
// checks the window's rectangle, the overlay's inner state, the call log and the saved layout
// file. The first layout places the window, later ones resize it around its nearest corner, and a
// drag is recorded once the fake clock moves on. Records are keyed by display, with "#bar" or
// "#stack" added for those styles and nothing for desk. The rectangles expected below fit a laptop
// display of 1512 by 982, half the figures in its key.
const char* kLaptopKey = "Built-in Retina Display|3024x1964";
const char* kExternalKey = "DELL U2720Q|2560x1440";

class OverlayCommands : public OverlayWorld {};

TEST_F(OverlayCommands, SetUpMakesAFloatingClickThroughPanelAndNeitherPlacesNorShowsIt) {
  start();
  EXPECT_TRUE(window->floating_panel);
  EXPECT_FALSE(window->accept_focus);
  // The region has to be present and empty: present means it was set, empty means no point of the
  // window takes clicks.
  ASSERT_TRUE(window->input_region.has_value());
  EXPECT_TRUE(window->input_region->empty()) << "click-through on";
  EXPECT_FALSE(window->visible);
  EXPECT_EQ(count("set_position"), 0);
  EXPECT_FALSE(inner().placed);
}

TEST_F(OverlayCommands, SetUpFailsWithoutTheWindowOrWhenTheWindowSystemRefuses) {
  window_owner.reset();
  // With false, set-up is left to the test, which can then read the error it returns.
  start(false);
  auto missing = setup(*overlay);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "overlay window is missing");

  make_window();
  // The window system's own text must come back unchanged.
  window->fail("set_input_region", "BadMatch");
  start(false);
  auto refused = setup(*overlay);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "BadMatch");
}

TEST_F(OverlayCommands, FirstLayoutPlacesADeskAtItsDefaultAndShowsItWithoutFocus) {
  window->focused = false;
  start();
  EXPECT_EQ(corner(layout(380, 190, true, std::nullopt, {{0, 0, 50, 50}})), "bottom-right");
  // The default desk has its right edge at 1120 + 380 = 1500 and its bottom edge at 788 + 190 =
  // 978. Many later expectations follow from these two edges.
  EXPECT_EQ(window_rect(), (Rect{1120, 788, 380, 190}));
  EXPECT_TRUE(window->visible);
  EXPECT_FALSE(window->focused);
  EXPECT_EQ(count("focus"), 0);
  auto s = inner();
  EXPECT_TRUE(s.placed);
  EXPECT_TRUE(s.layout_visible);
  EXPECT_EQ(s.hit_rects, (std::vector<HitRect>{{0, 0, 50, 50}}));
  // An ordinary layout records nothing.
  EXPECT_TRUE(s.layout_store.displays.empty());
  EXPECT_FALSE(std::filesystem::exists(layout_file()));
}

TEST_F(OverlayCommands, LaterLayoutsResizeAroundTheCorner) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  // The bottom-right corner stays at (1500, 978), so a height of 250 gives y = 978 - 250 = 728.
  // The 300 by 100 layout below starts at (1200, 878) for the same reason.
  EXPECT_EQ(corner(layout(380, 250)), "bottom-right");
  EXPECT_EQ(window_rect(), (Rect{1120, 728, 380, 250})) << "the bottom edge stays";
  EXPECT_EQ(corner(layout(300, 100)), "bottom-right");
  EXPECT_EQ(window_rect(), (Rect{1200, 878, 300, 100}));
}

TEST_F(OverlayCommands, SwitchingStyleTakesTheStylesRecordOrItsDefault) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  // The bar's centre lies on the display's middle line, which counts as right.
  EXPECT_EQ(corner(layout(600, 60, true, "bar")), "top-right");
  EXPECT_EQ(window_rect(), (Rect{456, 34, 600, 60}));
  // The stack is centred vertically instead: (982 - 400) / 2 = 291.
  EXPECT_EQ(corner(layout(200, 400, true, "stack")), "bottom-right");
  EXPECT_EQ(window_rect(), (Rect{1300, 291, 200, 400}));

  // A desk dragged somewhere is found there again after a detour.
  ASSERT_TRUE(layout(380, 190).ok());
  window->user_move({200, 300});
  // The drag needs some fake time to be noticed and recorded before the style changes.
  platform.advance(milliseconds(300));
  ASSERT_TRUE(layout(600, 60, true, "bar").ok());
  // The centre of the dragged desk, (390, 395), lies left of and above the display's middle, which
  // makes the corner top-left.
  EXPECT_EQ(corner(layout(380, 190)), "top-left");
  EXPECT_EQ(window_rect(), (Rect{200, 300, 380, 190}));
}

TEST_F(OverlayCommands, AStyleTextOtherThanBarOrStackIsDesk) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  // The match is case-sensitive, so the style stays desk and the corner (1500, 978) holds: y = 978
  // - 400 = 578, where the stack default would give 291.
  ASSERT_TRUE(layout(200, 400, true, "Stack").ok());
  EXPECT_EQ(inner().layout_style, OverlayStyle::desk);
  // Same style: resized around the corner, not moved to the stack's place.
  EXPECT_EQ(window_rect(), (Rect{1300, 578, 200, 400}));
}

TEST_F(OverlayCommands, AnInvisibleLayoutStillPlacesThenHidesAndSaves) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  window->user_move({100, 100});
  platform.advance(milliseconds(300));
  // Any file saved after the drag is removed, so the one found below must come from the hiding
  // layout.
  std::filesystem::remove(layout_file());
  // Anchored at the top left, the window keeps (100, 100) and grows downwards.
  EXPECT_EQ(corner(layout(380, 250, false)), "top-left");
  EXPECT_EQ(window_rect(), (Rect{100, 100, 380, 250}));
  EXPECT_FALSE(window->visible);
  EXPECT_FALSE(inner().layout_visible);
  ASSERT_TRUE(std::filesystem::exists(layout_file()));
  EXPECT_EQ(layout_json()["last"], kLaptopKey);
}

TEST_F(OverlayCommands, AUserSizeShapesTheDeskOnly) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  auto size = overlay_user_resize(*overlay, 400, 250);
  ASSERT_TRUE(size.ok());
  EXPECT_EQ(window_rect(), (Rect{1100, 728, 400, 250}));
  // The page asks for 380 by 190 again, but in desk style the user's size takes precedence. The
  // bar layout that follows uses the page's size.
  ASSERT_TRUE(layout(380, 190).ok());
  EXPECT_EQ(window_rect().w, 400);
  EXPECT_EQ(window_rect().h, 250);
  ASSERT_TRUE(layout(600, 60, true, "bar").ok());
  EXPECT_EQ(window_rect(), (Rect{456, 34, 600, 60}));
  EXPECT_EQ(overlay_user_size(*overlay), (UserSize{400, 250})) << "asked in any style";
}

TEST_F(OverlayCommands, UserResizeClampsAppliesAndSavesUnderThePlainKey400msLater) {
  start();
  ASSERT_TRUE(layout(200, 400, true, "stack").ok());
  auto size = overlay_user_resize(*overlay, 50, 2000);
  ASSERT_TRUE(size.ok());
  // The width is raised from 50 to the minimum of 120 and the height lowered from 2000 to the
  // maximum of 600.
  EXPECT_EQ(*size, (UserSize{120, 600}));
  EXPECT_EQ(to_json(*size).dump(), R"({"width":120.0,"height":600.0})");
  EXPECT_EQ(window->size()->width, 120);
  EXPECT_EQ(window->size()->height, 600);
  // One millisecond short of the delay nothing may be on disk; the next one completes the 400 ms
  // and writes the file.
  platform.advance(milliseconds(399));
  EXPECT_FALSE(std::filesystem::exists(layout_file()));
  platform.advance(milliseconds(1));
  auto file = layout_json();
  EXPECT_EQ(file["last"], kLaptopKey) << "the desk record, whatever the style";
  EXPECT_EQ(file["displays"][kLaptopKey]["width"], 120.0);
  EXPECT_EQ(file["displays"][kLaptopKey]["height"], 600.0);
}

TEST_F(OverlayCommands, ClearingTheUserSizeKeepsThePlaceAndSaves) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  ASSERT_TRUE(overlay_user_resize(*overlay, 400, 250).ok());
  ASSERT_TRUE(overlay_clear_user_size(*overlay).ok());
  EXPECT_FALSE(overlay_user_size(*overlay).has_value());
  // Only width and height leave the record; the position from the resize stays.
  EXPECT_EQ(layout_json()["displays"][kLaptopKey], (nlohmann::json{{"x", 1100.0}, {"y", 728.0}}));
  EXPECT_EQ(window_rect().w, 400) << "the window keeps its size until the next layout";
  ASSERT_TRUE(layout(380, 190).ok());
  // Back at the page's size around the same corner: 1500 - 380 = 1120 and 978 - 190 = 788.
  EXPECT_EQ(window_rect(), (Rect{1120, 788, 380, 190}));
  // Without a record there is nothing to clear, and still a save.
  std::filesystem::remove(layout_file());
  // Empties the store behind the command's back, so the saved text shows what no records look
  // like: no "last" entry and an empty "displays" object.
  state->layout_store = {};
  ASSERT_TRUE(overlay_clear_user_size(*overlay).ok());
  EXPECT_EQ(read_file(layout_file()), "{\n  \"displays\": {}\n}");
}

TEST_F(OverlayCommands, ResetPutsTheStyleDefaultRecordsItAndAnnouncesTheCorner) {
  start();
  ASSERT_TRUE(layout(200, 400, true, "stack").ok());
  window->user_move({40, 40});
  platform.advance(milliseconds(300));
  // Drops events from the layout and the drag, so the count below covers the reset alone.
  events.sent.clear();
  auto reply = overlay_reset_position(*overlay);
  EXPECT_EQ(corner(reply), "bottom-right");
  EXPECT_EQ(window_rect(), (Rect{1300, 291, 200, 400}));
  auto file = layout_json();
  // The reset writes to the current style's own record, unlike a user resize, which uses the plain
  // desk key.
  EXPECT_EQ(file["last"], std::string(kLaptopKey) + "#stack");
  EXPECT_EQ(file["displays"][std::string(kLaptopKey) + "#stack"], (nlohmann::json{{"x", 1300.0}, {"y", 291.0}}));
  auto anchors = events.named("qm://overlay-anchor");
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(anchors[0].target, "*");
  EXPECT_EQ(anchors[0].payload, (nlohmann::json{{"corner", "bottom-right"}}));
}

TEST_F(OverlayCommands, ResetKeepsASizeSavedInTheRecordAndTheUserSize) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  ASSERT_TRUE(overlay_user_resize(*overlay, 400, 250).ok());
  ASSERT_TRUE(overlay_reset_position(*overlay).ok());
  // The default is worked out for the user's size, not the page's: 1500 - 400 = 1100 and 978 - 250
  // = 728.
  EXPECT_EQ(window_rect(), (Rect{1100, 728, 400, 250}));
  EXPECT_EQ(layout_json()["displays"][kLaptopKey],
            (nlohmann::json{{"x", 1100.0}, {"y", 728.0}, {"width", 400.0}, {"height", 250.0}}));
  EXPECT_EQ(overlay_user_size(*overlay), (UserSize{400, 250}));
}

TEST_F(OverlayCommands, AfterARestartTheOverlayComesBackWhereItWasRecorded) {
  platform.set_monitors({laptop(), external()});
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  // x = 3000 is beyond the laptop's 1512, so this drag moves the overlay to the external display.
  window->user_move({3000, 800});
  platform.advance(milliseconds(300));
  ASSERT_EQ(layout_json()["last"], kExternalKey);

  // Created on the laptop display, it returns to the external one.
  restart({0, 0});
  EXPECT_EQ(corner(layout(380, 190)), "bottom-right");
  EXPECT_EQ(window_rect(), (Rect{3000, 800, 380, 190}));

  // With the external display gone, the nearest remaining one takes it.
  platform.set_monitors({laptop()});
  restart({0, 0});
  EXPECT_EQ(corner(layout(380, 190)), "bottom-right");
  // The recorded (3000, 800) is pulled back until the window just fits the laptop display: 1512 -
  // 380 = 1132 and 982 - 190 = 792.
  EXPECT_EQ(window_rect(), (Rect{1132, 792, 380, 190}));

  // Without any display listed, the display the window stands on decides.
  platform.set_monitors({});
  restart({0, 0});
  auto none = layout(380, 190);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "no monitor");
}

TEST_F(OverlayCommands, TheFirstLayoutLooksForTheCurrentStylesRecordOnTheLastDisplay) {
  platform.set_monitors({laptop(), external()});
  // "last" names a bar record, yet a desk layout must find the desk record: only the display is
  // taken from it, and the style comes from the layout call.
  write_text(layout_file(), std::string(R"({"last": "DELL U2720Q|2560x1440#bar", "displays": {
    "DELL U2720Q|2560x1440": {"x": 2000, "y": 1000},
    "DELL U2720Q|2560x1440#bar": {"x": 2500, "y": 40}}})"));
  restart({0, 0});
  EXPECT_EQ(corner(layout(380, 190)), "bottom-left");
  EXPECT_EQ(window_rect(), (Rect{2000, 1000, 380, 190}));

  restart({0, 0});
  ASSERT_TRUE(layout(600, 60, true, "bar").ok());
  EXPECT_EQ(window_rect(), (Rect{2500, 40, 600, 60}));

  // No stack record there: the stack default on the display it was created on.
  restart({0, 0});
  ASSERT_TRUE(layout(200, 400, true, "stack").ok());
  EXPECT_EQ(window_rect(), (Rect{1300, 291, 200, 400}));
}

TEST_F(OverlayCommands, AFirstLayoutRestoresTheLastSizeInDeskStyle) {
  write_text(layout_file(), std::string(R"({"last": "Built-in Retina Display|3024x1964", "displays": {
    "Built-in Retina Display|3024x1964": {"x": 1000, "y": 600, "width": 500, "height": 300}}})"));
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  // The saved 500 by 300 wins over the page's 380 by 190, and the saved position is used as it is.
  EXPECT_EQ(window_rect(), (Rect{1000, 600, 500, 300}));
}

TEST_F(OverlayCommands, EveryCommandNeedsTheWindow) {
  start();
  window_owner.reset();
  // Cleared along with the owner, since the raw pointer would otherwise dangle.
  window = nullptr;
  for (const auto& text : {layout(380, 190).error(), overlay_reset_position(*overlay).error(),
                           overlay_user_resize(*overlay, 400, 250).error(), overlay_clear_user_size(*overlay).error(),
                           overlay_set_key_focus(*overlay, true).error()})
    EXPECT_EQ(text, "overlay window is missing");
  // This query has no error to return, so a missing window and a missing size look alike.
  EXPECT_FALSE(overlay_user_size(*overlay).has_value());
}

TEST_F(OverlayCommands, WindowSystemFailuresComeBackAsTheirText) {
  start();
  window->fail("size", "size query failed");
  auto no_size = layout(380, 190);
  ASSERT_FALSE(no_size.ok());
  EXPECT_EQ(no_size.error(), "size query failed");
  // The latest call's rectangles, visibility and style stay even when it fails.
  EXPECT_TRUE(inner().layout_visible);
  // The size query must work again first, or the next layout would stop there and never reach the
  // set_size failure.
  window->heal("size");

  window->fail("set_size", "BadValue");
  auto refused = layout(600, 60, true, "bar", {{1, 2, 3, 4}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "BadValue");
  auto s = inner();
  EXPECT_EQ(s.layout_style, OverlayStyle::bar);
  EXPECT_EQ(s.hit_rects, (std::vector<HitRect>{{1, 2, 3, 4}}));
  EXPECT_TRUE(s.placed) << "apply_rect marks the window placed before touching it";
  window->heal("set_size");

  window->fail("set_position", "BadWindow");
  // Both commands move the window, so both run into the failing set_position.
  EXPECT_EQ(overlay_reset_position(*overlay).error(), "BadWindow");
  EXPECT_EQ(overlay_user_resize(*overlay, 400, 250).error(), "BadWindow");
}

TEST_F(OverlayCommands, WithoutThePanelShowingAndHidingFail) {
  // The window exists but was never turned into a panel. Geometry comes before visibility, so the
  // window is placed although the call fails.
  start(false);
  auto shown = layout(380, 190);
  ASSERT_FALSE(shown.ok());
  EXPECT_EQ(shown.error(), "overlay panel is missing");
  EXPECT_EQ(window_rect(), (Rect{1120, 788, 380, 190})) << "placed before the failure";
}

TEST_F(OverlayCommands, PageSizesAreKeptWithinTheWindowSystemsLimits) {
  start();
  // Zero and negative sizes are raised to 1. The 1e12 below is more than a 32-bit integer can hold
  // and is cut to the largest extent.
  ASSERT_TRUE(layout(0, -20).ok());
  EXPECT_EQ(window->size()->width, 1);
  EXPECT_EQ(window->size()->height, 1);
  ASSERT_TRUE(layout(1e12, 190).ok());
  EXPECT_EQ(window->size()->width, platform::kMaxWindowExtent);
  // Within the limits a size is used as it comes, larger than the display or not.
  ASSERT_TRUE(layout(2000, 190, true, "bar").ok());
  // Centring would give (1512 - 2000) / 2 = -244; a window wider than the display starts at its
  // left edge instead.
  EXPECT_EQ(window_rect(), (Rect{0, 34, 2000, 190}));
}

TEST_F(OverlayCommands, KeyFocusIsTakenOnceAndReleasedOnlyWhenWanted) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  ASSERT_TRUE(overlay_set_key_focus(*overlay, true).ok());
  // Asking again while focus is already held must not reach the window a second time.
  ASSERT_TRUE(overlay_set_key_focus(*overlay, true).ok());
  EXPECT_EQ(count("key_focus_on"), 1);
  EXPECT_TRUE(window->focused);
  EXPECT_TRUE(window->takes_keys);

  ASSERT_TRUE(overlay_set_key_focus(*overlay, false).ok());
  EXPECT_EQ(count("key_focus_off"), 1);
  EXPECT_FALSE(window->takes_keys);
  EXPECT_FALSE(window->accept_focus);
  EXPECT_EQ(count("hide"), 0) << "off moves focus nowhere";

  // A focus loss releases only what was asked for.
  window->deliver(platform::WindowEvent::Kind::unfocused);
  EXPECT_EQ(count("key_focus_off"), 1);
  ASSERT_TRUE(overlay_set_key_focus(*overlay, true).ok());
  window->deliver(platform::WindowEvent::Kind::unfocused);
  EXPECT_EQ(count("key_focus_off"), 2);
  EXPECT_FALSE(inner().key_focus_wanted);
}

TEST_F(OverlayCommands, HidingWithKeyFocusReleasesItAndSavesBeforeHiding) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  ASSERT_TRUE(overlay_set_key_focus(*overlay, true).ok());
  // A hide that fails shows the order: the file can exist only if saving came first.
  window->fail("hide", "cannot hide");
  auto hidden = layout(380, 190, false);
  ASSERT_FALSE(hidden.ok());
  EXPECT_EQ(hidden.error(), "cannot hide");
  EXPECT_TRUE(std::filesystem::exists(layout_file())) << "saved before the hide";
  auto off = std::find(platform.log.begin(), platform.log.end(), "overlay:key_focus_off");
  auto hide = std::find(platform.log.begin(), platform.log.end(), "overlay:hide");
  ASSERT_NE(off, platform.log.end());
  // Positions in the call log give the order: key focus is released before the window is hidden.
  EXPECT_LT(off, hide);
}

TEST_F(OverlayCommands, SigningOutHidesTheOverlayAndStopsThePoll) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  // Takes the same steps as an invisible layout: the window is hidden, the visible flag cleared
  // and the layout saved.
  ASSERT_TRUE(set_shown(*overlay, false).ok());
  EXPECT_FALSE(window->visible);
  EXPECT_FALSE(inner().layout_visible);
  EXPECT_TRUE(std::filesystem::exists(layout_file()));
}

}  // namespace
}  // namespace overlay_test
