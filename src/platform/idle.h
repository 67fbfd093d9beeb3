#pragma once
// The user's idle time: how long since the last keyboard or pointer input
// anywhere on the display.

#include "base/result.h"

namespace rdz::platform {

class IdleClock {
 public:
  virtual ~IdleClock() = default;
  // Seconds since the last input event, fractional.
  virtual Result<double> idle_seconds() = 0;
};

}  // namespace rdz::platform
