#pragma once
// The program's entry and the frame of its life.

#include <string>
#include <vector>

namespace rdz {

// Builds and runs the application; returns the process exit status when the
// event loop ends.
// args are the launch's arguments; only links with the program's scheme are
// taken from them.
int run(const std::vector<std::string>& args);

}  // namespace rdz
