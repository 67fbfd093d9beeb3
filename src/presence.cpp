/*
 * Turns session changes into one away flag and emits an event when that flag flips. The handler
 * that start registers passes each change through observe, then hands the direction and reason to
 * on_presence_notification. The flag is read and written on one thread, which the checker enforces
 * in place of a lock.
 */
#include "presence.h"

#include <nlohmann/json.hpp>

namespace rdz::presence {

Observation observe(platform::SessionChange change) {
  using platform::SessionChange;
  switch (change) {
    case SessionChange::sleep: return {Direction::away, "sleep"};
    case SessionChange::screens_sleep: return {Direction::away, "screens-sleep"};
    case SessionChange::locked: return {Direction::away, "locked"};
    case SessionChange::wake: return {Direction::back, "wake"};
    case SessionChange::screens_wake: return {Direction::back, "screens-wake"};
    case SessionChange::unlocked: return {Direction::back, "unlocked"};
  }
  return {Direction::back, "wake"};
}

void Presence::on_presence_notification(Direction direction, const std::string& reason) {
  main_thread_.check("the presence flag");
  bool away = direction == Direction::away;
  // For screens_sleep, locked, screens_wake, unlocked, only the first and third emit, so the
  // reason names whichever signal came first.
  if (away == away_) return;
  away_ = away;
  events_.emit(away ? kAwayEvent : kBackEvent, nlohmann::json{{"reason", reason}});
}

bool Presence::away() const {
  main_thread_.check("the presence flag");
  return away_;
}

void start(Presence& presence, platform::SessionSignals& signals) {
  signals.watch([&presence](platform::SessionChange change) {
    auto seen = observe(change);
    presence.on_presence_notification(seen.direction, seen.reason);
  });
}

}  // namespace rdz::presence
