/*
 * Checks the arithmetic that places and sizes the window, all of it in plain functions of frames,
 * places and sizes with no window involved. Places are worked out from a display's edges and then
 * clamped into it; when the window does not fit, the left and top edges win. The later tests cover
 * the size limits: the user's, the display's and the window system's.
 */
#include "overlay/placement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"

namespace {

using namespace rdz::overlay;

// Left, top, right, bottom. The laptop's middle lines are therefore x 756 and y 491, which several
// rows below hit exactly.
const Frame kLaptop{0, 0, 1512, 982};
const Frame kBig{0, 0, 2560, 1440};

struct DefaultCase {
  const char* name;
  OverlayStyle style;
  Extent size;
  Place expected;
};

// The desk's x is 1512 - 380 - 12 = 1120 and its y 982 - 190 - 4 = 788. The bar's x is (1512 -
// 600) / 2 = 456, the stack's y (982 - 400) / 2 = 291. A desk 2000 wide would start at -500 and is
// moved to 0.
TEST(OverlayPlacement, DefaultPlaceOfEachStyle) {
  const DefaultCase cases[] = {
      {"desk sits 12 from the right, 4 above the bottom", OverlayStyle::desk, {380, 190}, {1120, 788}},
      {"bar is centred 34 below the top", OverlayStyle::bar, {600, 60}, {456, 34}},
      {"stack is centred vertically, 12 from the right", OverlayStyle::stack, {200, 400}, {1300, 291}},
      {"a desk wider than the display keeps its left edge", OverlayStyle::desk, {2000, 190}, {0, 788}},
      {"a bar wider than the display keeps its left edge", OverlayStyle::bar, {2000, 60}, {0, 34}},
      {"a stack wider than the display keeps its left edge", OverlayStyle::stack, {2000, 400}, {0, 291}},
      {"taller than the display: the top edge wins", OverlayStyle::desk, {380, 1200}, {1120, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(default_for(c.style, kLaptop, c.size), c.expected) << c.name;
}

TEST(OverlayPlacement, DefaultsFollowTheDisplayOrigin) {
  // A display left of and above the primary one.
  Frame left{-1920, -200, 0, 880};
  // Measured from the right edge 0 and the bottom 880: 0 - 380 - 12 = -392 and 880 - 190 - 4 =
  // 686. The bar is centred on x -960, so it starts at -1260.
  EXPECT_EQ(default_for(OverlayStyle::desk, left, {380, 190}), (Place{-392, 686}));
  EXPECT_EQ(default_for(OverlayStyle::bar, left, {600, 60}), (Place{-1260, -166}));
}

// The upper bound is the display's far edge less the window's size, here 1512 - 380 = 1132 and 982
// - 190 = 792. For a window that is too large it falls below the lower bound, and the lower one
// must win; std::clamp does not allow such bounds.
TEST(OverlayPlacement, ClampingKeepsTheWindowInsideAndTheLeftEdgeWinsWhenItCannot) {
  EXPECT_EQ(clamp_axis(-50, 0, 1000), 0);
  EXPECT_EQ(clamp_axis(1200, 0, 1000), 1000);
  EXPECT_EQ(clamp_axis(500, 0, 1000), 500);
  EXPECT_EQ(clamp_axis(500, 0, -488), 0);  // 2000 wide on 1512
  EXPECT_EQ(clamp_into(kLaptop, {1400, 900}, {380, 190}), (Place{1132, 792}));
}

struct AnchoredCase {
  const char* name;
  Rect from;
  Extent size;
  Place expected;
};

// The half of the display that holds the window's centre decides which edge stays, separately for
// each axis. In the first row the right edge 1500 and the bottom 978 stay, giving 1500 - 400 =
// 1100 and 978 - 250 = 728. In the last row the kept right edge, 1680, is off the display, so 1280
// is clamped to 1112.
TEST(OverlayPlacement, AnchoredResizeKeepsTheCornerItStandsIn) {
  const AnchoredCase cases[] = {
      {"bottom-right grows up and to the left", {1120, 788, 380, 190}, {400, 250}, {1100, 728}},
      {"top-left keeps its top-left corner", {12, 34, 380, 190}, {400, 250}, {12, 34}},
      {"top-right keeps its right edge and its top", {1120, 34, 380, 190}, {300, 100}, {1200, 34}},
      {"bottom-left keeps its left edge and its bottom", {12, 788, 380, 190}, {300, 100}, {12, 878}},
      {"a centre on the middle line keeps the right edge", {656, 100, 200, 100}, {300, 100}, {556, 100}},
      {"a centre on the middle line keeps the bottom edge", {100, 441, 200, 100}, {200, 150}, {100, 391}},
      {"wider than the display: the left edge", {1120, 788, 380, 190}, {1600, 190}, {0, 788}},
      {"the result is clamped", {1300, 788, 380, 190}, {400, 190}, {1112, 788}},
  };
  for (const auto& c : cases) EXPECT_EQ(anchored(kLaptop, c.from, c.size), c.expected) << c.name;
}

// The centre decides the side, and 656 + 100 = 756 is exactly the middle, which counts as right.
// Each side keeps a margin of 12, so the right place is 1512 - 200 - 12 = 1300. The height on the
// screen is kept unless the window would leave it: 900 becomes 982 - 400 = 582.
TEST(OverlayPlacement, StackSnapsToTheNearerSideAndKeepsItsHeight) {
  EXPECT_EQ(stack_snap(kLaptop, {300, 200, 200, 400}), (Place{12, 200})) << "left half";
  EXPECT_EQ(stack_snap(kLaptop, {900, 200, 200, 400}), (Place{1300, 200})) << "right half";
  EXPECT_EQ(stack_snap(kLaptop, {656, 200, 200, 400}), (Place{1300, 200})) << "centre on the middle";
  EXPECT_EQ(stack_snap(kLaptop, {300, 900, 200, 400}), (Place{12, 582})) << "y is clamped";
  EXPECT_EQ(stack_snap(kLaptop, {300, 200, 2000, 400}), (Place{0, 200})) << "too wide";
}

// The order matters: the user's size is first held within its limits, then raised to what the page
// needs, and cut to the display last. So a page 3000 wide may exceed the user's limit of 900, but
// not the display's 1512.
TEST(OverlayPlacement, DeskStyleSizeIsAtLeastTheUsersAndAtMostTheDisplay) {
  // The user's 1000 × 20 becomes 900 × 48; the page's 100 high is more than 48.
  EXPECT_EQ(desk_style_size({1000, 20}, {300, 100}, kBig), (Extent{900, 100}));
  EXPECT_EQ(desk_style_size({400, 250}, {380, 190}, kLaptop), (Extent{400, 250}));
  EXPECT_EQ(desk_style_size({400, 250}, {500, 300}, kLaptop), (Extent{500, 300})) << "the page needs more";
  EXPECT_EQ(desk_style_size({900, 600}, {380, 190}, Frame{0, 0, 800, 500}), (Extent{800, 500}));
  EXPECT_EQ(desk_style_size({400, 250}, {3000, 190}, kLaptop), (Extent{1512, 250})) << "never past the display";
}

// The limits are 120 to 900 across and 48 to 600 down. The display's size is applied after them,
// so 800 × 590 passes the limits and is then cut to 700 × 500.
TEST(OverlayPlacement, DirectUserSizeIgnoresThePageAndStaysWithinLimits) {
  EXPECT_EQ(direct_user_size({50, 2000}, kLaptop), (Extent{120, 600}));
  EXPECT_EQ(direct_user_size({5000, 10}, kLaptop), (Extent{900, 48}));
  EXPECT_EQ(direct_user_size({800, 590}, Frame{0, 0, 700, 500}), (Extent{700, 500}));
  EXPECT_EQ(direct_user_size({400, 250}, kLaptop), (Extent{400, 250}));
}

// The distances run inward from the named corner: for the bottom right, 1512 - 380 - 20 = 1112 and
// 982 - 190 - 30 = 762. Distances larger than the display end at the opposite edge.
TEST(OverlayPlacement, LegacyCornerPlacement) {
  EXPECT_EQ(legacy_place(Corner::bottom_right, 20, 30, kLaptop, {380, 190}), (Place{1112, 762}));
  EXPECT_EQ(legacy_place(Corner::top_left, 20, 30, kLaptop, {380, 190}), (Place{20, 30}));
  EXPECT_EQ(legacy_place(Corner::top_right, 20, 30, kLaptop, {380, 190}), (Place{1112, 30}));
  EXPECT_EQ(legacy_place(Corner::bottom_left, 20, 30, kLaptop, {380, 190}), (Place{20, 762}));
  EXPECT_EQ(legacy_place(Corner::top_left, 5000, 5000, kLaptop, {380, 190}), (Place{1132, 792})) << "clamped";
}

// No display is involved here, so 2000 stays although the laptop is narrower. Each side is at
// least 1 and at most kMaxWindowExtent.
TEST(OverlayPlacement, PageSizesStayWithinWhatTheWindowSystemTakes) {
  EXPECT_EQ(within_window_limits({380, 190}), (Extent{380, 190}));
  EXPECT_EQ(within_window_limits({2000, 0.5}), (Extent{2000, 1}));
  EXPECT_EQ(within_window_limits({0, -40}), (Extent{1, 1}));
  EXPECT_EQ(within_window_limits({1e12, 1e308}),
            (Extent{rdz::platform::kMaxWindowExtent, rdz::platform::kMaxWindowExtent}));
  // Comparisons with NaN are false, so an ordinary clamp would pass it through. It has to come out
  // as the minimum, 1.
  EXPECT_EQ(within_window_limits({std::nan(""), 10}), (Extent{1, 10}));
}

}  // namespace
