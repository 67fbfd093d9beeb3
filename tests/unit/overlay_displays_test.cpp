/*
 * Checks how a display is named, which area counts as its frame, and which display a window
 * rectangle belongs to. The lookup first wants the display holding the rectangle's centre and
 * otherwise takes the one with the smallest gap, the earlier in the list on a tie. The first tests
 * use plain lists of frames; the last two go through the fake platform and its window, where
 * failures come back as error text.
 */
#include "overlay/displays.h"

#include <gtest/gtest.h>

#include "overlay_fixture.h"

namespace {

using namespace rdz::overlay;
using overlay_test::laptop;

// Frames are left, top, right, bottom, whereas the rectangles looked up below are x, y, width,
// height.
Display d(const char* key, Frame f) { return {key, f}; }

// The size in the key is in physical pixels, 3024 × 1964, not the 1512 × 982 points of the frame.
// An empty name becomes "?", so the key still has both parts.
TEST(OverlayDisplays, KeyIsTheNameAndThePhysicalSize) {
  EXPECT_EQ(display_key(laptop()), "Built-in Retina Display|3024x1964");
  EXPECT_EQ(display_key(laptop("")), "?|3024x1964");
  EXPECT_EQ(display_key(overlay_test::external()), "DELL U2720Q|2560x1440");
}

// The laptop's work area starts at y 25, yet its frame starts at 0.
TEST(OverlayDisplays, FrameIsTheWholeAreaNotTheWorkArea) {
  EXPECT_EQ(frame_of(laptop()), (Frame{0, 0, 1512, 982}));
  EXPECT_EQ(frame_of(overlay_test::external(-2560)), (Frame{-2560, 0, 0, 1440}));
}

TEST(OverlayDisplays, ARectangleBelongsToTheDisplayHoldingItsCentre) {
  std::vector<Display> two{d("A", {0, 0, 1000, 800}), d("B", {1000, 0, 2000, 800})};
  EXPECT_EQ(frame_for_rect(two, {100, 100, 200, 100})->key, "A");
  // The centre is at x 1000, where A ends and B begins. A right edge lies outside its display, so
  // B holds the point.
  EXPECT_EQ(frame_for_rect(two, {900, 100, 200, 100})->key, "B") << "centre on the shared edge";
  EXPECT_EQ(frame_for_rect(two, {1900, 750, 200, 100})->key, "B") << "centre inside, body outside";
  EXPECT_FALSE(frame_for_rect({}, {0, 0, 10, 10}).has_value());
}

TEST(OverlayDisplays, OutsideEveryDisplayTheNearestBySquaredGapWins) {
  std::vector<Display> two{d("A", {0, 0, 1000, 800}), d("B", {1000, 0, 2000, 800})};
  // Below B, far to the right of A.
  EXPECT_EQ(frame_for_rect(two, {1500, 900, 100, 100})->key, "B");
  // Left of A: gap 100 to A, 1100 to B.
  EXPECT_EQ(frame_for_rect(two, {-300, 100, 200, 100})->key, "A");
  // Squared gaps, not their sum: A is 30 across and 40 down (2500), B straight
  // down 60 (3600), though 60 < 70.
  std::vector<Display> offset{d("A", {0, 0, 1000, 800}), d("B", {1020, 0, 2000, 780})};
  EXPECT_EQ(frame_for_rect(offset, {1030, 840, 10, 10})->key, "A");
}

// The rectangle has no width and stands at x 1100, midway between A's right edge and B's left.
// Swapping the list swaps the answer, so the order alone decides.
TEST(OverlayDisplays, EqualDistancesGoToTheDisplayListedFirst) {
  std::vector<Display> two{d("A", {0, 0, 1000, 800}), d("B", {1200, 0, 2200, 800})};
  // 100 from each.
  EXPECT_EQ(frame_for_rect(two, {1100, 100, 0, 100})->key, "A");
  std::vector<Display> swapped{two[1], two[0]};
  EXPECT_EQ(frame_for_rect(swapped, {1100, 100, 0, 100})->key, "B");
}

TEST(OverlayDisplays, OverlappingWithTheCentreOutsideMeansGapZero) {
  // A's and B's areas leave a hole between them; the centre falls in it.
  std::vector<Display> two{d("A", {0, 0, 1000, 800}), d("B", {1200, 0, 2200, 800})};
  // The centre at x 1150 is in the hole. The body reaches to 1250, into B, while A ends 50 short
  // of it.
  EXPECT_EQ(frame_for_rect(two, {1050, 100, 200, 100})->key, "B") << "overlaps B only";
  EXPECT_EQ(frame_for_rect(two, {900, 100, 400, 100})->key, "A") << "overlaps both: the earlier";
}

class OverlayFrameUnder : public overlay_test::OverlayWorld {};

TEST_F(OverlayFrameUnder, FallsBackToTheWindowsDisplayAndElseNoMonitor) {
  auto found = frame_under(platform, *window, {100, 100, 380, 190});
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(found->key, "Built-in Retina Display|3024x1964");
  // With no displays left the result is an error, where frame_for_rect gives an empty optional.
  platform.set_monitors({});
  auto none = frame_under(platform, *window, {100, 100, 380, 190});
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "no monitor");
}

TEST_F(OverlayFrameUnder, CurrentRectIsPositionAndSizeAndPassesQueryFailures) {
  (void)window->set_position({40, 50});
  auto rect = current_rect(*window);
  ASSERT_TRUE(rect.ok());
  EXPECT_EQ(*rect, (Rect{40, 50, 380, 190}));
  // The position can still be read, but one failed query fails the whole rectangle and its text is
  // passed on unchanged.
  window->fail("size", "window is gone");
  auto failed = current_rect(*window);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "window is gone");
}

}  // namespace
