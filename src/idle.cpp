#include "idle.h"

#include <atomic>
#include <iostream>

namespace rdz::idle {

double idle_seconds(platform::IdleClock& clock) {
  static std::atomic<bool> reported{false};
  auto seconds = clock.idle_seconds();
  if (seconds) return *seconds;
  // The engine polls every 30 s; one line is enough to explain why away by
  // idleness never happens on this desktop.
  if (!reported.exchange(true)) std::cerr << "idle time: reading it failed: " << seconds.error() << "\n";
  return 0;
}

}  // namespace rdz::idle
