/*
 * Picks the links of one scheme out of argument lists and keeps the latest batch for pages to ask
 * for.
 */
#include "framework/deep_links.h"

namespace rdz::framework {

std::vector<std::string> links_among(const std::vector<std::string>& args, const std::string& scheme) {
  std::vector<std::string> links;
  // The bare prefix does not count as a link: "x:" is skipped, "x:a" is kept.
  std::string prefix = scheme + ":";
  for (const auto& arg : args)
    if (arg.size() > prefix.size() && arg.compare(0, prefix.size(), prefix) == 0) links.push_back(arg);
  return links;
}

void DeepLinks::add_to(Router& router) {
  router.add("deep-link|get_current",
             [this](Request& r) { r.reply(current_.empty() ? nlohmann::json(nullptr) : nlohmann::json(current_)); });
}

void DeepLinks::deliver(EventSink& events, const std::vector<std::string>& links) {
  if (links.empty()) return;
  // Stored before the event goes out, so get_current already answers with the new links.
  current_ = links;
  events.emit_to("main", kNewLinksEvent, links);
}

}  // namespace rdz::framework
