/*
 * Turns session signals such as lock, sleep and screen wake into away and back events on a
 * recording sink, and checks how a failed idle reading is reported. The signal tests join a
 * Presence to a fake signal source through start(), fire signals in order and compare the whole
 * list of sent strings, so a missing, extra or reordered event shows up. The flag test calls
 * Presence directly, without signals.
 */
#include "presence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle.h"
#include "platform/fake/fake_services.h"

namespace {

using rdz::platform::SessionChange;
using rdz::platform::fake::FakeSessionSignals;

struct Sink : rdz::framework::EventSink {
  std::vector<std::string> sent;  // "event reason-json", or "to:label ..." for targeted ones
  void emit(const std::string& event, const nlohmann::json& payload) override {
    sent.push_back(event + " " + payload.dump());
  }
  void emit_to(const std::string& label, const std::string& event, const nlohmann::json& payload) override {
    sent.push_back("to:" + label + " " + event + " " + payload.dump());
  }
};

// Has to match what Sink::emit writes: the event name, a space, then dump()'s JSON without spaces.
// For "sleep" that is system-away {"reason":"sleep"}.
std::string away(const char* reason) { return std::string("system-away {\"reason\":\"") + reason + "\"}"; }
std::string back(const char* reason) { return std::string("system-back {\"reason\":\"") + reason + "\"}"; }

TEST(Presence, SignalSequencesReportEachAwayEpisodeOnce) {
  struct Case {
    const char* name;
    std::vector<SessionChange> changes;
    std::vector<std::string> sent;
  };
  using C = SessionChange;
  // One away and one back are sent per episode, each with the reason of the signal that came
  // first. In the second case the screen wake ends the episode although the session is still
  // locked, so the unlock after it sends nothing.
  const Case cases[] = {
      {"lock, then the screens sleep", {C::locked, C::screens_sleep}, {away("locked")}},
      {"screens wake while locked, then unlock",
       {C::locked, C::screens_sleep, C::screens_wake, C::unlocked},
       {away("locked"), back("screens-wake")}},
      {"wake at start, without a sleep", {C::wake, C::screens_wake, C::unlocked}, {}},
      {"sleep, then both wake signals", {C::sleep, C::screens_wake, C::wake}, {away("sleep"), back("screens-wake")}},
      {"sleep, then wake first", {C::sleep, C::wake, C::screens_wake}, {away("sleep"), back("wake")}},
      {"screens sleep and wake", {C::screens_sleep, C::screens_wake}, {away("screens-sleep"), back("screens-wake")}},
      {"two episodes",
       {C::sleep, C::wake, C::locked, C::locked, C::unlocked},
       {away("sleep"), back("wake"), away("locked"), back("unlocked")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sink sink;
    rdz::presence::Presence presence(sink);
    FakeSessionSignals signals;
    rdz::presence::start(presence, signals);
    for (auto change : c.changes) ASSERT_TRUE(signals.fire(change));
    EXPECT_EQ(sink.sent, c.sent);
  }
}

TEST(Presence, FlagFollowsTheLastReportedEvent) {
  Sink sink;
  rdz::presence::Presence presence(sink);
  EXPECT_FALSE(presence.away());
  presence.on_presence_notification(rdz::presence::Direction::away, "locked");
  EXPECT_TRUE(presence.away());
  presence.on_presence_notification(rdz::presence::Direction::back, "unlocked");
  EXPECT_FALSE(presence.away());
}

TEST(Presence, StartingAgainWatchesOnce) {
  Sink sink;
  rdz::presence::Presence presence(sink);
  FakeSessionSignals signals;
  rdz::presence::start(presence, signals);
  rdz::presence::start(presence, signals);
  signals.fire(SessionChange::sleep);
  EXPECT_EQ(sink.sent, (std::vector<std::string>{away("sleep")}));
}

TEST(IdleSeconds, PassesTheValueOnAndCountsAFailureAsActive) {
  rdz::platform::fake::FakeIdleClock clock;
  clock.seconds = 600.25;
  EXPECT_DOUBLE_EQ(rdz::idle::idle_seconds(clock), 600.25);
  clock.seconds = 0.004;
  EXPECT_DOUBLE_EQ(rdz::idle::idle_seconds(clock), 0.004);
  // With a failure set, the 0.004 still stored in the clock no longer counts and the answer is 0,
  // the reading of a user active right now. The second call shows that a repeated failure gives
  // the same answer.
  clock.failure = "the X server has no screen saver extension";
  EXPECT_DOUBLE_EQ(rdz::idle::idle_seconds(clock), 0);
  EXPECT_DOUBLE_EQ(rdz::idle::idle_seconds(clock), 0);
}

}  // namespace
