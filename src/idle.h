#pragma once
// Seconds since the user's last input, for the engine's idle detection.

#include "platform/idle.h"

namespace rdz::idle {

// Never fails: where the desktop cannot tell, the user counts as active
// (0 seconds) and the failure is reported once on standard error.
double idle_seconds(platform::IdleClock& clock);

}  // namespace rdz::idle
