#pragma once
// Links with the program's own scheme ("rarederuza:") reach the main window:
// those the program was launched with, and those a later launch hands over.

#include <string>
#include <vector>

#include "framework/bridge.h"

namespace rdz::framework {

inline constexpr const char* kNewLinksEvent = ipc::events::native::new_links;

// The arguments that are links with this scheme, in order.
std::vector<std::string> links_among(const std::vector<std::string>& args, const std::string& scheme);

class DeepLinks {
 public:
  explicit DeepLinks(std::vector<std::string> launch_links) : current_(std::move(launch_links)) {}

  // Serves "deep-link|get_current": the launch's links, or null without any.
  void add_to(Router& router);
  // Links a later launch handed over: they become current and go to main.
  void deliver(EventSink& events, const std::vector<std::string>& links);

 private:
  std::vector<std::string> current_;
};

}  // namespace rdz::framework
