#pragma once
// Moments when the user stops or resumes being at the computer, as the desktop
// reports them: system sleep and wake, displays going dark and back, the
// session locking and unlocking.

#include <functional>

namespace rdz::platform {

enum class SessionChange { sleep, screens_sleep, wake, screens_wake, locked, unlocked };

class SessionSignals {
 public:
  virtual ~SessionSignals() = default;
  // Starts watching; every change is handed over on the main loop. Sources the
  // desktop lacks are skipped without failing.
  virtual void watch(std::function<void(SessionChange)> on_change) = 0;
};

}  // namespace rdz::platform
