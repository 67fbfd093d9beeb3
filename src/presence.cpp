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
  const char* event = nullptr;
  {
    std::lock_guard guard(lock_);
    if (direction == Direction::away) {
      if (away_) return;
      away_ = true;
      event = kAwayEvent;
    } else {
      if (!away_) return;
      away_ = false;
      event = kBackEvent;
    }
  }
  // Emitting happens outside the lock: a page's handler may ask for state.
  events_.emit(event, nlohmann::json{{"reason", reason}});
}

bool Presence::away() const {
  std::lock_guard guard(lock_);
  return away_;
}

void start(Presence& presence, platform::SessionSignals& signals) {
  signals.watch([&presence](platform::SessionChange change) {
    auto seen = observe(change);
    presence.on_presence_notification(seen.direction, seen.reason);
  });
}

}  // namespace rdz::presence
