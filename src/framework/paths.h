#pragma once
// Where the program keeps its files: the per-user XDG data directory named
// after the application identifier.

#include <string>

#include "framework/result.h"

namespace rdz::framework {

// $XDG_DATA_HOME/<identifier>, else ~/.local/share/<identifier>; created when missing.
Result<std::string> data_dir(const std::string& identifier);

// Writes a file atomically: a temporary file beside it, then a rename.
Status write_file_atomically(const std::string& path, const std::string& contents);

}  // namespace rdz::framework
