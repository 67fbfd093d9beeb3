// Feeds arbitrary bytes to the overlay's layout-file and old position-file
// readers, checking what must hold for any input: no crash, a pruned store
// holds only usable records, and what the program writes reads back the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "overlay/layout_file.h"

namespace {

using namespace rdz::overlay;

void check(bool holds) {
  if (!holds) std::abort();
}

bool usable(const Saved& s) {
  auto positive = [](const std::optional<double>& v) { return !v || (std::isfinite(*v) && *v > 0); };
  return std::isfinite(s.x) && std::isfinite(s.y) && positive(s.width) && positive(s.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);

  Store store = load_store_text(input);
  for (const auto& [key, saved] : store.displays) check(usable(saved));
  if (store.last) check(store.displays.contains(*store.last));

  std::string text = write_store(store);
  check(text.empty() || text.back() != '\n');
  auto again = read_store(text);
  check(again.ok());
  check(*again == store);
  check(write_store(*again) == text);

  if (auto legacy = read_legacy(input); legacy && legacy->usable())
    check(legacy->dx >= 0 && legacy->dy >= 0 && std::isfinite(legacy->dx) && std::isfinite(legacy->dy));
  return 0;
}
