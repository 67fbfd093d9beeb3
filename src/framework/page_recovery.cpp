/*
 * Reloads a window's page when its web process ends, up to a limit within a sliding minute.
 */
#include "framework/page_recovery.h"

#include <deque>
#include <iostream>
#include <memory>

namespace rdz::framework {

void reload_after_web_process_ends(platform::Window& window, std::string url, SteadyClock now) {
  // Shared, because std::function may copy the handler and all copies must count the same reloads.
  auto reloads = std::make_shared<std::deque<std::chrono::steady_clock::time_point>>();
  window.on_event([&window, url = std::move(url), now = std::move(now), reloads](platform::WindowEvent& e) {
    if (e.kind != platform::WindowEvent::Kind::web_process_ended) return;
    auto at = now();
    while (!reloads->empty() && at - reloads->front() >= std::chrono::minutes(1)) reloads->pop_front();
    // With reloads at 0, 10 and 20 seconds, an end at 30 is refused; from 60 on, the first no
    // longer counts.
    if (reloads->size() >= kReloadsPerMinute) {
      std::cerr << "the " << window.label() << " window's page ended its web process again; not reloading it\n";
      return;
    }
    reloads->push_back(at);
    std::cerr << "the " << window.label() << " window's web process ended; reloading its page\n";
    window.webview().load(url);
  });
}

}  // namespace rdz::framework
