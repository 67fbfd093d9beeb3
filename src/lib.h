#pragma once
// The program's entry and the frame of its life.

namespace rdz {

// Builds and runs the application; returns the process exit status when the
// event loop ends.
int run();

}  // namespace rdz
