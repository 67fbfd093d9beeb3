// Feeds arbitrary bytes to the reader of the main window's place file. For
// any input: no crash, a usable record has finite numbers, and what the
// program writes for it reads back the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "main_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  auto saved = rdz::main_window::parse(input);
  if (!saved) return 0;
  for (double v : {saved->x, saved->y, saved->width, saved->height})
    if (!std::isfinite(v)) std::abort();
  auto again = rdz::main_window::parse(rdz::main_window::to_json(*saved));
  if (!again || !(*again == *saved)) std::abort();
  return 0;
}
