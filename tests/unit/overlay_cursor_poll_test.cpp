// The cursor poll: one cycle as a table, then the poll on the fake clock.
#include <gtest/gtest.h>

#include "overlay/panel.h"
#include "overlay_fixture.h"

namespace overlay_test {
namespace {

using Hover = std::optional<std::size_t>;
// Each rectangle is x, y, width, height in window coordinates. The first two overlap in x 50 to
// 110 and y 30 to 60, which the "earlier wins" row needs; the third stands apart and ends at x 280
// and y 80.
const std::vector<HitRect> kRects{{10, 10, 100, 50}, {50, 30, 100, 50}, {200, 0, 80, 80}};

// A cursor position relative to the window's top-left corner, with the window's 380 × 190 size.
// Near and far are measured from that box: px 680 is 300 past the right edge, py 491 is 301 below
// the bottom.
LocalPoint at(double px, double py) { return {px, py, 380, 190}; }

// One row: what the poll remembers and sees, and the step it must decide on. An empty cursor
// stands for a failed query.
struct StepCase {
  const char* name;
  PollMemory memory;
  bool active;
  std::vector<HitRect> rects;
  std::optional<LocalPoint> cursor;
  PollStep expected;
};

// The hover has two layers. An empty outer optional means nothing was announced yet; an outer one
// holding an empty Hover means "no hit" was announced. The explicit wrap makes seen(true, {}) the
// second, so the same miss is not announced again.
PollMemory seen(bool click_through, Hover hover) { return {click_through, std::optional<Hover>(hover)}; }
// An empty click_through means leave the window's shape alone, and an empty announce means send
// nothing. An announce holding an empty Hover does send a "no hit".
PollStep step(milliseconds interval, std::optional<bool> click_through, std::optional<Hover> announce) {
  return {interval, false, click_through, announce};
}

TEST(OverlayPollStep, OneCycle) {
  // clang-format off
  const StepCase cases[] = {
      {"first cycle announces even no hit", PollMemory{}, true, kRects, at(0, 0),
       step(kPollFast, std::nullopt, Hover{})},
      {"inside the first rectangle", seen(true, {}), true, kRects, at(10, 10), step(kPollFast, false, Hover{0})},
      {"on the right edge is outside", seen(true, {}), true, kRects, at(280, 10), step(kPollFast, std::nullopt, std::nullopt)},
      {"on the bottom edge is outside", seen(true, {}), true, kRects, at(220, 80), step(kPollFast, std::nullopt, std::nullopt)},
      {"just inside the right edge", seen(true, {}), true, kRects, at(279.99, 10), step(kPollFast, false, Hover{2})},
      {"overlapping: the earlier wins", seen(true, {}), true, kRects, at(60, 40), step(kPollFast, false, Hover{0})},
      {"only in the second", seen(false, 0), true, kRects, at(140, 70), step(kPollFast, std::nullopt, Hover{1})},
      {"moving within a rectangle sends nothing", seen(false, 0), true, kRects, at(20, 20),
       step(kPollFast, std::nullopt, std::nullopt)},
      {"from rectangle 2 to 0", seen(false, 2), true, kRects, at(20, 20), step(kPollFast, std::nullopt, Hover{0})},
      {"leaving every rectangle", seen(false, 2), true, kRects, at(300, 150), step(kPollFast, true, Hover{})},
      {"no rectangles: always click-through", seen(true, {}), true, {}, at(20, 20),
       step(kPollFast, std::nullopt, std::nullopt)},
      {"300 left of the window is near", seen(true, {}), true, kRects, at(-300, 100), step(kPollFast, std::nullopt, std::nullopt)},
      {"301 left of the window is far", seen(true, {}), true, kRects, at(-301, 100), step(kPollSlow, std::nullopt, std::nullopt)},
      {"300 past the right edge is near", seen(true, {}), true, kRects, at(680, 100), step(kPollFast, std::nullopt, std::nullopt)},
      {"301 below the bottom edge is far", seen(true, {}), true, kRects, at(10, 491), step(kPollSlow, std::nullopt, std::nullopt)},
      {"a failed query: outside everything, slowly", seen(false, 1), true, kRects, std::nullopt,
       step(kPollSlow, true, Hover{})},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(poll_step(c.memory, c.active, c.rects, c.cursor), c.expected) << c.name;
}

// The cursor is inside rectangle 0 while rectangle 1 is remembered, so an active cycle would
// announce a change. The inactive one only asks for the memory to be dropped, which lets the next
// visible cycle announce afresh.
TEST(OverlayPollStep, WhileAwayItForgetsTheHoverAndLeavesClickThroughAlone) {
  PollStep idle = poll_step(seen(false, 1), false, kRects, at(20, 20));
  EXPECT_EQ(idle.interval, kPollSlow);
  EXPECT_TRUE(idle.forget_hover);
  EXPECT_FALSE(idle.click_through.has_value());
  EXPECT_FALSE(idle.announce.has_value());
}

class OverlayPoll : public OverlayWorld {
 protected:
  // The poll starts while the overlay is still hidden, so a test that wants cycles has to show it
  // first. start() must come before, since it creates the overlay the poll runs on.
  void SetUp() override {
    OverlayWorld::SetUp();
    start();
    start_cursor_poll(*overlay);
  }
  // The indexes sent so far, oldest first, with null for "no hit". Comparing the whole list also
  // catches a repeated or superfluous event.
  std::vector<nlohmann::json> hovers() const {
    std::vector<nlohmann::json> out;
    for (const auto& s : events.named("qm://hover")) {
      EXPECT_EQ(s.target, "overlay");
      out.push_back(s.payload["index"]);
    }
    return out;
  }
  // The overlay at (1120, 788) with a rectangle in its top-left corner.
  void show_with_rect() { ASSERT_TRUE(layout(380, 190, true, std::nullopt, {{0, 0, 100, 100}}).ok()); }
  // An empty region lets clicks through everywhere, while no region at all means the whole window
  // takes them. Both parts of the condition are needed to tell the two apart.
  bool click_through() const { return window->input_region && window->input_region->empty(); }
};

// The cursor stands where the rectangle would be if the overlay were shown, so a cycle that
// ignored visibility would send an event. Clearing the log leaves out the calls made during
// set-up.
TEST_F(OverlayPoll, IdlesWhileTheOverlayIsHidden) {
  platform.set_cursor(platform::Point{1130, 800});
  platform.log.clear();
  platform.advance(milliseconds(1500));
  EXPECT_TRUE(hovers().empty());
  EXPECT_EQ(count("set_input_region"), 0);
  EXPECT_EQ(count("position"), 0) << "no window queries while hidden";
}

// A timer of 0 means none is pending. The hidden poll therefore has to be woken by the layout that
// shows the window, and this goes through that path twice.
TEST_F(OverlayPoll, SleepsWhileHiddenAndWakesOnTheNextVisibleLayout) {
  platform.set_cursor(platform::Point{1150, 820});
  platform.advance(milliseconds(200));
  EXPECT_EQ(overlay->poll_timer, 0u) << "no wake-ups while nothing is shown";

  show_with_rect();
  platform.advance(milliseconds(100));
  EXPECT_NE(overlay->poll_timer, 0u);
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{0}));

  ASSERT_TRUE(layout(380, 190, false, std::nullopt, {{0, 0, 100, 100}}).ok());
  // Long enough for a pending cycle of either speed to run out, so the count reset below starts
  // with the poll asleep.
  platform.advance(milliseconds(200));
  EXPECT_EQ(overlay->poll_timer, 0u);
  platform.cursor_queries = 0;
  platform.advance(milliseconds(1500));
  EXPECT_EQ(platform.cursor_queries, 0);

  show_with_rect();
  platform.advance(milliseconds(100));
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{0, 0})) << "the hover forgotten while away is sent again";
}

// With the window at (1120, 788), the cursor visits three places: far away, at local (30, 32)
// inside the rectangle, and at local (180, 112) inside the window but outside the rectangle.
TEST_F(OverlayPoll, TheShapeFollowsTheCursorAndChangesOnlyOnADifference) {
  platform.set_cursor(platform::Point{0, 0});
  show_with_rect();
  platform.advance(milliseconds(200));
  EXPECT_TRUE(click_through());
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{nullptr}));

  platform.log.clear();
  platform.set_cursor(platform::Point{1150, 820});
  // The cursor was far off, so the pending wait can be a slow one. 150 ms covers it whole.
  platform.advance(milliseconds(150));
  EXPECT_FALSE(window->input_region.has_value()) << "the whole window takes clicks";
  EXPECT_TRUE(inner().hovered == std::optional<std::size_t>(0));
  EXPECT_FALSE(inner().ignoring_cursor);
  // About ten more fast cycles with nothing changed. The shape call and the event must each stay
  // at one.
  platform.advance(milliseconds(800));
  EXPECT_EQ(count("set_input_region"), 1);
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{nullptr, 0}));

  // The last cycles were fast ones, so 100 ms is enough here.
  platform.set_cursor(platform::Point{1300, 900});
  platform.advance(milliseconds(100));
  EXPECT_TRUE(click_through());
  EXPECT_TRUE(inner().ignoring_cursor);
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{nullptr, 0, nullptr}));
}

// Ten queries in 800 ms is one every 80 ms, and ten in 1500 ms is one every 150 ms. The y of 800
// lies within the window's height, so the horizontal gap alone decides: 300 is still near, 301 is
// far.
TEST_F(OverlayPoll, PollsFastNearTheOverlayAndSlowlyFarFromIt) {
  platform.set_cursor(platform::Point{1120 - 300, 800});
  show_with_rect();
  platform.advance(milliseconds(160));  // settle into the rhythm
  platform.cursor_queries = 0;
  platform.advance(milliseconds(800));
  EXPECT_EQ(platform.cursor_queries, 10);
  platform.set_cursor(platform::Point{1120 - 301, 800});
  // Lets the fast cycle already pending run and notice the distance; otherwise it would be counted
  // among the slow ones.
  platform.advance(milliseconds(80));
  platform.cursor_queries = 0;
  platform.advance(milliseconds(1500));
  EXPECT_EQ(platform.cursor_queries, 10);
}

// The poll works from a remembered window rectangle, so its regular cycles cost one pointer query
// each. The first 200 ms are left out of the counts.
TEST_F(OverlayPoll, ACycleAsksTheWindowSystemForThePointerOnly) {
  platform.set_cursor(platform::Point{1150, 820});
  show_with_rect();
  platform.advance(milliseconds(200));
  platform.log.clear();
  platform.cursor_queries = 0;
  platform.advance(milliseconds(800));
  EXPECT_EQ(platform.cursor_queries, 10);
  EXPECT_EQ(count("position"), 0);
  EXPECT_EQ(count("size"), 0);
}

// Since cycles do not query the window's place, each way of moving it has to update the remembered
// one. The test moves it first by the user, then by the placement code, and checks both a miss and
// a hit after each move.
TEST_F(OverlayPoll, TheHitTestFollowsTheWindowWhereverItGoes) {
  platform.set_cursor(platform::Point{1150, 820});
  show_with_rect();
  platform.advance(milliseconds(200));
  ASSERT_EQ(hovers(), (std::vector<nlohmann::json>{0}));

  // Dragged by the user: its move event tells where it is now.
  window->user_move({100, 100});
  // The cursor has not moved, but relative to the window at (100, 100) it is now at (1050, 720),
  // outside the rectangle.
  platform.advance(milliseconds(150));
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{0, nullptr}));
  platform.set_cursor(platform::Point{150, 150});
  platform.advance(milliseconds(150));
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{0, nullptr, 0}));

  // Put back by the placement code: the poll takes the place it was given.
  ASSERT_TRUE(overlay_reset_position(*overlay).ok());
  Rect placed = window_rect();
  // If the window had stayed at 100, the miss expected next would prove nothing.
  ASSERT_NE(placed.x, 100);
  platform.advance(milliseconds(150));
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{0, nullptr, 0, nullptr}));
  platform.set_cursor(platform::Point{placed.x + 50, placed.y + 50});
  platform.advance(milliseconds(150));
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{0, nullptr, 0, nullptr, 0}));
}

// After a failed move the remembered place can no longer be relied on, so one cycle reads it from
// the window and later ones use that answer. The cursor is still over the rectangle, so no second
// hover is sent.
TEST_F(OverlayPoll, AWindowThatCannotBePlacedIsAskedWhereItIs) {
  platform.set_cursor(platform::Point{1150, 820});
  show_with_rect();
  platform.advance(milliseconds(200));
  window->fail("set_position", "BadWindow");
  EXPECT_FALSE(overlay_reset_position(*overlay).ok());
  platform.log.clear();
  platform.advance(milliseconds(100));
  EXPECT_EQ(count("position"), 1) << "the next cycle reads the place once";
  platform.advance(milliseconds(300));
  EXPECT_EQ(count("position"), 1);
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{0})) << "the window stayed where it was";
}

// Hiding sends no null of its own, but the hover is forgotten. Showing the window again therefore
// repeats index 0 although the cursor never moved.
TEST_F(OverlayPoll, HidingAndShowingAgainAnnouncesTheSameHoverAgain) {
  platform.set_cursor(platform::Point{1150, 820});
  show_with_rect();
  platform.advance(milliseconds(200));
  ASSERT_EQ(hovers(), (std::vector<nlohmann::json>{0}));
  ASSERT_TRUE(layout(380, 190, false, std::nullopt, {{0, 0, 100, 100}}).ok());
  platform.advance(milliseconds(500));
  EXPECT_EQ(hovers().size(), 1u);
  show_with_rect();
  platform.advance(milliseconds(200));
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{0, 0}));
}

// Here the overlay is hidden through set_shown rather than by a layout call. The cursor then
// leaves the rectangle, which would cause a null hover and a shape change if a cycle still acted
// on it.
TEST_F(OverlayPoll, AHideFromElsewhereAlsoStopsThePoll) {
  platform.set_cursor(platform::Point{1150, 820});
  show_with_rect();
  platform.advance(milliseconds(200));
  ASSERT_TRUE(set_shown(*overlay, false).ok());  // signing out
  platform.log.clear();
  platform.set_cursor(platform::Point{0, 0});
  platform.advance(milliseconds(1000));
  EXPECT_EQ(count("set_input_region"), 0);
  EXPECT_EQ(hovers().size(), 1u);
}

// The hover and the shape succeed or fail separately: the null is announced once, while the shape
// is tried in each cycle until the window accepts it.
TEST_F(OverlayPoll, AFailedCursorQueryCountsAsOutsideAndAFailedShapeIsTriedAgain) {
  platform.set_cursor(platform::Point{1150, 820});
  show_with_rect();
  platform.advance(milliseconds(200));
  ASSERT_FALSE(click_through());

  platform.set_cursor(std::nullopt);
  window->fail("set_input_region", "BadWindow");
  platform.log.clear();
  // The pending fast cycle comes within 80 ms and the next 150 ms after it, so by 230 ms. A third
  // would come only after 300 ms, hence exactly two attempts.
  platform.advance(milliseconds(300));
  EXPECT_EQ(count("set_input_region"), 2) << "slow cycles, each trying again";
  // The state records what the window accepted, not what was wanted. That difference is what makes
  // the next cycle try again.
  EXPECT_FALSE(inner().ignoring_cursor);
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{0, nullptr}));
  window->heal("set_input_region");
  platform.advance(milliseconds(150));
  EXPECT_TRUE(click_through());
  EXPECT_TRUE(inner().ignoring_cursor);
}

// The window is already click-through when it is shown, so without rectangles there is no shape to
// change. Only the first "no hit" is sent.
TEST_F(OverlayPoll, NoRectanglesMeansOneNullHoverAndNoShapeChanges) {
  platform.set_cursor(platform::Point{1150, 820});
  ASSERT_TRUE(layout(380, 190).ok());
  platform.log.clear();
  platform.advance(milliseconds(2000));
  EXPECT_EQ(count("set_input_region"), 0);
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{nullptr}));
}

// The cursor stays at local (180, 112), outside the first layout's rectangle but inside the second
// layout's rectangle 1, which spans 150 to 250 across and 100 to 150 down. One fast cycle is
// enough to find it.
TEST_F(OverlayPoll, NewRectanglesAreUsedByTheNextCycle) {
  platform.set_cursor(platform::Point{1300, 900});
  show_with_rect();
  platform.advance(milliseconds(200));
  ASSERT_TRUE(layout(380, 190, true, std::nullopt, {{0, 0, 10, 10}, {150, 100, 100, 50}}).ok());
  platform.advance(milliseconds(80));
  EXPECT_EQ(hovers(), (std::vector<nlohmann::json>{nullptr, 1}));
}

}  // namespace
}  // namespace overlay_test
