#pragma once
// Which addresses the pages may hand to the desktop's URL handlers. This is
// the only gate between page content and the operating system, so it admits
// a few exact addresses and the configured backend's own origin, nothing else.

#include <string>
#include <string_view>
#include <vector>

#include "framework/config.h"

namespace rdz::links {

struct AllowList {
  // Opened as they stand; compared byte for byte.
  std::vector<std::string> exact;
  // The backend's origin, "scheme://host[:port]" in lower case; empty admits
  // nothing beyond the exact entries.
  std::string origin;
};

// The terms and privacy pages, the download page, the support address and the
// backend's origin: https in a release build; outside release the local
// backend's plain-http loopback address is accepted too.
AllowList allow_list(const framework::Settings& settings);

bool allowed(std::string_view url, const AllowList& list);

}  // namespace rdz::links
