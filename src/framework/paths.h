#pragma once
// Where the program keeps its files: the per-user XDG data directory named
// after the application identifier.

#include <string>

#include "base/result.h"

namespace rdz::framework {

// $XDG_DATA_HOME/<identifier>, else ~/.local/share/<identifier>; created when missing.
Result<std::string> data_dir(const std::string& identifier);

// Replaces a file atomically, also across a power loss: the text goes to a
// temporary file beside it, which is flushed to the disk, renamed over the
// old file, and the directory flushed after the rename.
Status write_file_atomically(const std::string& path, const std::string& contents);

}  // namespace rdz::framework
