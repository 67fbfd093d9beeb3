// Settling the overlay after the user drags it, on the fake clock.
#include <gtest/gtest.h>

#include "overlay/settle.h"
#include "overlay_fixture.h"

namespace overlay_test {
namespace {

// Keys of the desk style records; bar and stack records of the same display add "#bar" or
// "#stack".
const std::string kLaptopKey = "Built-in Retina Display|3024x1964";
const std::string kExternalKey = "DELL U2720Q|2560x1440";

// Drives the overlay with simulated user moves and steps the fake clock to the moment a move
// settles. A finished settling shows up in three places: the window's rectangle, the layout file
// and one anchor event, so counting those events counts settlings.
class OverlaySettle : public OverlayWorld {
 protected:
  std::size_t anchors() const { return events.named("qm://overlay-anchor").size(); }
  // Gives an empty string when no event was sent, so a comparison fails cleanly instead of calling
  // back() on an empty list.
  std::string last_anchor() const {
    auto list = events.named("qm://overlay-anchor");
    return list.empty() ? "" : list.back().payload["corner"].get<std::string>();
  }
};

TEST_F(OverlaySettle, TenMovesApartProduceOneSettling300msAfterTheLast) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  // Moves come 100 ms apart, less than the 300 ms delay, so each one restarts the wait. The last
  // goes to x = 100 + 9 * 10 = 190, which is the place recorded below.
  for (int i = 0; i < 10; ++i) {
    window->user_move({100.0 + i * 10, 100});
    platform.advance(milliseconds(100));
  }
  EXPECT_EQ(anchors(), 0u);
  // The loop already let 100 ms pass after the last move, so this reaches 299 ms and the next step
  // exactly 300.
  platform.advance(milliseconds(199));
  EXPECT_EQ(anchors(), 0u);
  platform.advance(milliseconds(1));
  EXPECT_EQ(anchors(), 1u);
  EXPECT_EQ(last_anchor(), "top-left");
  EXPECT_EQ(layout_json()["displays"][kLaptopKey], (nlohmann::json{{"x", 190.0}, {"y", 100.0}}));
  platform.advance(milliseconds(2000));
  EXPECT_EQ(anchors(), 1u);
}

TEST_F(OverlaySettle, TheProgramsOwnMovesAndMovesBeforeTheFirstLayoutSettleNothing) {
  start();
  window->user_move({50, 50});
  platform.advance(milliseconds(1000));
  EXPECT_EQ(anchors(), 0u) << "not placed yet";

  ASSERT_TRUE(layout(380, 190).ok());
  window->deliver(platform::WindowEvent::Kind::moved);  // where apply_rect put it
  // A move counts as the user's only when it differs by a full point or more from where the
  // program put the window. Here the offsets from 1120, 788 are 0.5 and 0.9; the later move to
  // 1119 is off by exactly 1 and settles.
  window->user_move({1120.5, 788.9});                   // within a point of it
  platform.advance(milliseconds(1000));
  EXPECT_EQ(anchors(), 0u);
  window->user_move({1119, 788});
  platform.advance(milliseconds(300));
  EXPECT_EQ(anchors(), 1u);
}

TEST_F(OverlaySettle, AStackSnapsToTheNearerSideAndItsOwnMoveDoesNotSettleAgain) {
  start();
  ASSERT_TRUE(layout(200, 400, true, "stack").ok());
  // The centre is at x = 300 + 100 = 400, left of the middle at 756, so the stack goes to the 12
  // point margin. Its y is cut to 982 - 400 = 582 to keep the bottom edge on the display.
  window->user_move({300, 900});
  platform.advance(milliseconds(300));
  EXPECT_EQ(window_rect(), (Rect{12, 582, 200, 400})) << "left half; y clamped";
  EXPECT_EQ(last_anchor(), "bottom-left");
  EXPECT_EQ(layout_json()["last"], kLaptopKey + "#stack");
  EXPECT_EQ(layout_json()["displays"][kLaptopKey + "#stack"], (nlohmann::json{{"x", 12.0}, {"y", 582.0}}));
  // The window system reports the snap as a move.
  window->deliver(platform::WindowEvent::Kind::moved);
  platform.advance(milliseconds(1000));
  EXPECT_EQ(anchors(), 1u);

  // Now the centre is at x = 1000, so it snaps right, to 1512 - 200 - 12 = 1300, and y stays as
  // dropped.
  window->user_move({900, 100});
  platform.advance(milliseconds(300));
  EXPECT_EQ(window_rect(), (Rect{1300, 100, 200, 400}));
  EXPECT_EQ(last_anchor(), "top-right");
}

TEST_F(OverlaySettle, AStackAlreadyAtItsSnapPlaceIsNotMovedButRecordedAndAnnounced) {
  start();
  ASSERT_TRUE(layout(200, 400, true, "stack").ok());
  // Half a point from the snap place at 12 is close enough to skip the move. The record then holds
  // the real 12.5, not the snap value.
  window->user_move({12.5, 200});
  platform.log.clear();
  platform.advance(milliseconds(300));
  EXPECT_EQ(count("set_position"), 0);
  EXPECT_EQ(anchors(), 1u);
  EXPECT_EQ(layout_json()["displays"][kLaptopKey + "#stack"], (nlohmann::json{{"x", 12.5}, {"y", 200.0}}));
}

TEST_F(OverlaySettle, ABarStaysWhereItWasDropped) {
  start();
  ASSERT_TRUE(layout(600, 60, true, "bar").ok());
  // The centre is at 633, 474, just left of and above the middle at 756, 491, hence the top-left
  // anchor.
  window->user_move({333, 444});
  platform.log.clear();
  platform.advance(milliseconds(300));
  EXPECT_EQ(count("set_position"), 0);
  EXPECT_EQ(window_rect(), (Rect{333, 444, 600, 60}));
  EXPECT_EQ(layout_json()["last"], kLaptopKey + "#bar");
  EXPECT_EQ(layout_json()["displays"][kLaptopKey + "#bar"], (nlohmann::json{{"x", 333.0}, {"y", 444.0}}));
  EXPECT_EQ(last_anchor(), "top-left");
}

TEST_F(OverlaySettle, ADeskTakesBackTheSizeSavedForTheDisplayItIsDroppedOn) {
  platform.set_monitors({laptop(), external()});
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  // The user made it larger on the external display earlier...
  window->user_move({3000, 800});
  platform.advance(milliseconds(300));
  // The corner nearest the overlay stays fixed while the size changes. Here it is bottom-right at
  // 3380, 990, so 500 by 300 puts the origin at 2880, 690.
  ASSERT_TRUE(overlay_user_resize(*overlay, 500, 300).ok());
  EXPECT_EQ(window_rect(), (Rect{2880, 690, 500, 300}));
  // ...and then cleared it on the laptop.
  window->user_move({1000, 600});
  platform.advance(milliseconds(300));
  EXPECT_EQ(window_rect(), (Rect{1000, 600, 500, 300})) << "no size saved here: it keeps its size";
  ASSERT_TRUE(overlay_clear_user_size(*overlay).ok());
  ASSERT_TRUE(layout(380, 190).ok());
  // Going back to the smaller size keeps the bottom-right corner at 1500, 900, which gives 1120,
  // 710.
  ASSERT_EQ(window_rect(), (Rect{1120, 710, 380, 190}));

  // Dropped in the top-left quarter of the external display: grows down and right.
  window->user_move({1600, 100});
  platform.advance(milliseconds(300));
  EXPECT_EQ(window_rect(), (Rect{1600, 100, 500, 300}));
  // The restored size also becomes the size in force, not just the window's current one.
  EXPECT_EQ(overlay_user_size(*overlay), (UserSize{500, 300}));
  EXPECT_EQ(layout_json()["last"], kExternalKey);
  EXPECT_EQ(layout_json()["displays"][kExternalKey],
            (nlohmann::json{{"x", 1600.0}, {"y", 100.0}, {"width", 500.0}, {"height", 300.0}}));
  EXPECT_EQ(last_anchor(), "top-left");

  // With the same size already in force nothing moves.
  window->user_move({2000, 200});
  platform.log.clear();
  platform.advance(milliseconds(300));
  EXPECT_EQ(count("set_size"), 0);
}

// Saved sizes are limited when they are used, so an extreme record cannot give an unusable window:
// 2000 by 20 comes back as 900 by 48. The place is where the user dropped it, not the saved 0, 0.
TEST_F(OverlaySettle, ARestoredSizeIsKeptWithinTheDisplay) {
  platform.set_monitors({laptop(), external()});
  write_text(layout_file(),
             R"({"displays": {"Built-in Retina Display|3024x1964": {"x": 0, "y": 0, "width": 2000, "height": 20}}})");
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  window->user_move({100, 100});
  platform.advance(milliseconds(300));
  EXPECT_EQ(window_rect(), (Rect{100, 100, 900, 48}));
}

TEST_F(OverlaySettle, ASettlingSavesAtOnceAndAPendingDelayedSaveThenDoesNothing) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  ASSERT_TRUE(overlay_user_resize(*overlay, 400, 250).ok());
  platform.advance(milliseconds(100));
  // The resize asked for a save 400 ms later, and this move settles at 100 + 300 = 400 ms, so both
  // fall due together.
  window->user_move({200, 200});
  platform.advance(milliseconds(300));
  EXPECT_EQ(layout_json()["last"], kLaptopKey);
  std::string saved = read_file(layout_file());
  // A marker put only into the memory copy: a save that still ran afterwards would write it and
  // change the file.
  state->layout_store.record("late", std::nullopt, 1, 1);
  platform.advance(milliseconds(1000));
  EXPECT_EQ(read_file(layout_file()), saved);
}

// Recording and announcing come after the window calls have succeeded, so a failure leaves neither
// a record nor an event.
TEST_F(OverlaySettle, AFailingWindowQueryEndsTheSettlingSilently) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  window->user_move({200, 200});
  window->fail("size", "gone");
  platform.advance(milliseconds(300));
  EXPECT_EQ(anchors(), 0u);
  EXPECT_FALSE(std::filesystem::exists(layout_file()));

  window->heal("size");
  ASSERT_TRUE(layout(200, 400, true, "stack").ok());
  // At x = 300 the stack has to snap, which makes sure set_position is really called and fails.
  window->user_move({300, 200});
  window->fail("set_position", "BadWindow");
  platform.advance(milliseconds(300));
  EXPECT_EQ(anchors(), 0u);
  EXPECT_EQ(inner().layout_store.find(kLaptopKey + "#stack"), nullptr);
}

TEST_F(OverlaySettle, ASettlingAfterTheHandleIsGoneDoesNothing) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  window->user_move({200, 200});
  // The window and the platform outlive the overlay here, so the waiting timer and later window
  // events must not reach the destroyed object.
  overlay.reset();
  platform.advance(milliseconds(1000));
  window->user_move({300, 300});
  window->deliver(platform::WindowEvent::Kind::unfocused);
  platform.advance(milliseconds(1000));
  EXPECT_EQ(platform.pending_timers(), 0u);
  EXPECT_FALSE(std::filesystem::exists(layout_file()));
}

}  // namespace
}  // namespace overlay_test
