#pragma once
// Unpacks an update archive (tar, optionally compressed) into a fresh
// directory. Every entry must stay inside it: no absolute names, no "..",
// no links pointing out, only files, directories and links. Any refusal
// removes the directory again, so a bad archive leaves nothing behind.

#include <string>

#include "base/result.h"

namespace rdz::framework::updater {

// A relative name with no "..", no empty or absolute start; "./" parts allowed.
bool safe_entry_name(const std::string& name);
// A symbolic link at `link` (relative to the root) whose target, read from
// the link's own directory, stays inside the root.
bool link_stays_inside(const std::string& link, const std::string& target);

// dest must not exist yet.
Status extract_archive(const std::string& archive_path, const std::string& dest);

}  // namespace rdz::framework::updater
