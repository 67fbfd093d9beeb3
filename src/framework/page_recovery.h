#pragma once
// A window whose web process went away (a crash, or the system ending it
// for memory) loads its page again, in a new process; the main page's
// reload starts its engine afresh, and the other pages ask it for the
// state as they do at start-up. A page that keeps taking its process down
// is given up after a few reloads a minute, so a crash while loading cannot
// spin the machine.

#include <chrono>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace rdz::framework {

inline constexpr int kReloadsPerMinute = 3;

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

// Watches `window` for as long as it lives; `url` is the page it loads again.
void reload_after_web_process_ends(platform::Window& window, std::string url,
                                   SteadyClock now = std::chrono::steady_clock::now);

}  // namespace rdz::framework
