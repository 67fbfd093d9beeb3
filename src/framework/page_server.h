#pragma once
// Answers the views' requests under the application's own scheme from the
// stored front-end.

#include <string>
#include <string_view>
#include <vector>

#include "framework/config.h"
#include "framework/stored_files.h"
#include "platform/platform.h"

namespace rdz::framework {

// The content-security policy header value: the directives in their order,
// sources separated by spaces, directives by "; ".
std::string build_policy(const std::vector<Directive>& directives);

// The stored file a path resolves to: the path itself, then path + ".html",
// path + "/index.html", and finally the page, so every unknown path gets the
// page. nullptr only when not even the page is stored.
const StoredFile* resolve_path(const StoredTable& table, std::string_view path);

std::string content_type_for(std::string_view path);

class PageServer {
 public:
  PageServer(const StoredTable& table, std::string policy, std::string page_path)
      : table_(table), policy_(std::move(policy)), page_path_(std::move(page_path)) {}

  platform::PageResponse serve(const std::string& path) const;

 private:
  const StoredTable& table_;
  std::string policy_;
  std::string page_path_;
};

}  // namespace rdz::framework
