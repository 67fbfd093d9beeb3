/*
 * Runs the quit sequence on a fake clock. The first exit request is held back while the main
 * window is told to sign off; the exit then follows its answer, or comes 1500 ms after the request
 * if there is none. The exit that Quit asks for itself comes back through the same hook, which the
 * harness plays and counts.
 */
#include "quit.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace {

using namespace rdz;
using namespace std::chrono_literals;

struct Recorder : framework::EventSink {
  std::vector<std::string> events;
  void emit(const std::string& e, const nlohmann::json&) override { events.push_back("all:" + e); }
  void emit_to(const std::string& l, const std::string& e, const nlohmann::json&) override {
    events.push_back(l + ":" + e);
  }
};

// The framework's side: every exit request goes through the hook.
struct Harness {
  platform::fake::FakePlatform platform;
  Recorder events;
  int requests = 0;
  std::optional<platform::Clock::time_point> exited_at;
  // Built from platform and events, so it has to stay declared after them. The callback re-enters
  // request(), which is how the final exit reaches on_exit_requested() again.
  quit::Quit quit{platform, events, [this] { request(); }};

  void request() {
    ++requests;
    // False from the hook lets the exit happen, true holds it back.
    if (!quit.on_exit_requested()) exited_at = platform.now();
  }
  long exited_after_ms() const {
    // Reads exited_at without a check, so assert that it is set first. The fake clock starts at
    // the epoch, so an exit after advance(200ms) gives 200.
    return std::chrono::duration_cast<std::chrono::milliseconds>(*exited_at - platform::Clock::time_point{}).count();
  }
};

TEST(Quit, TheMainWindowSignsOffAndTheExitFollowsItsAnswer) {
  Harness h;
  h.request();
  EXPECT_EQ(h.events.events, (std::vector<std::string>{"main:system-quit"}));
  EXPECT_FALSE(h.exited_at);
  h.platform.advance(200ms);
  h.quit.quit_ready();
  h.platform.drain();
  ASSERT_TRUE(h.exited_at);
  EXPECT_EQ(h.exited_after_ms(), 200);
  EXPECT_EQ(h.requests, 2) << "the final request passes the hook again";
  h.platform.advance(2s);
  EXPECT_EQ(h.requests, 2) << "the waiter is gone";
}

TEST(Quit, WithoutAnAnswerTheExitComesAfterOneAndAHalfSeconds) {
  Harness h;
  h.request();
  h.platform.advance(100ms);
  h.request();  // swallowed
  EXPECT_EQ(h.events.events.size(), 1u);
  // 100 + 1399 is 1499 ms, one short of the limit. The second request at 100 ms did not restart
  // the wait, or the exit would come at 1600.
  h.platform.advance(1399ms);
  EXPECT_FALSE(h.exited_at);
  h.platform.advance(1ms);
  ASSERT_TRUE(h.exited_at);
  EXPECT_EQ(h.exited_after_ms(), 1500);
}

TEST(Quit, ReadyBeforeAnyRequestChangesNothing) {
  Harness h;
  h.quit.quit_ready();
  h.platform.drain();
  EXPECT_EQ(h.quit.phase(), quit::Phase::running);
  h.request();
  // The early answer is not remembered: the request still tells the window and waits for a new
  // one.
  EXPECT_EQ(h.events.events, (std::vector<std::string>{"main:system-quit"}));
  EXPECT_FALSE(h.exited_at);
}

TEST(Quit, RestartTakesTheSameRoad) {
  Harness h;
  h.quit.restart_app();
  EXPECT_TRUE(h.quit.restart_requested());
  EXPECT_EQ(h.events.events, (std::vector<std::string>{"main:system-quit"}));
  h.quit.quit_ready();
  h.platform.drain();
  EXPECT_TRUE(h.exited_at);
}

}  // namespace
