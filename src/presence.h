#pragma once
// Tells the pages when the user goes away from the computer (sleep, displays
// off, screen locked) and comes back. Each away episode is reported once:
// further away signals are swallowed until a back signal, and a back signal
// with no away before it is swallowed too.

#include <string>

#include "base/thread_checker.h"
#include "framework/events.h"
#include "platform/session_signals.h"

namespace rdz::presence {

inline constexpr const char* kAwayEvent = ipc::events::native::away;
inline constexpr const char* kBackEvent = ipc::events::native::back;

enum class Direction { away, back };

struct Observation {
  Direction direction;
  const char* reason;  // "sleep", "screens-sleep", "locked", "wake", "screens-wake", "unlocked"
};

Observation observe(platform::SessionChange change);

// The one away flag, shared by every source. The desktop's signals arrive on
// the main loop, and the flag stays there.
class Presence {
 public:
  explicit Presence(framework::EventSink& events) : events_(events) {}

  void on_presence_notification(Direction direction, const std::string& reason);
  bool away() const;

 private:
  framework::EventSink& events_;
  base::ThreadChecker main_thread_;
  bool away_ = false;
};

// Starts watching the desktop's signals. presence and signals must live as
// long as the program.
void start(Presence& presence, platform::SessionSignals& signals);

}  // namespace rdz::presence
