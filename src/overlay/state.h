#pragma once
// The overlay's one shared state. It is created empty at start-up and lives
// until the process ends. Only the main loop touches it (the overlay's
// delays are main-loop timers), so it needs no lock: Overlay::state()
// checks the thread instead.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "overlay/layout_file.h"
#include "overlay/records.h"

namespace rdz::overlay {

struct OverlayState {
  std::optional<std::size_t> hovered;                     // rectangle under the cursor at the last announcement
  std::optional<UserSize> user_size;                      // shapes the window in desk style only
  std::optional<std::pair<double, double>> last_applied;  // where apply_rect last put the window
  std::vector<HitRect> hit_rects;                         // from the latest overlay_layout
  Store layout_store;                                     // the in-memory copy of the layout file
  std::uint64_t move_generation = 0;                      // one per user move; only the latest settles
  std::uint64_t persist_generation = 0;                   // one per save request; only the latest delayed save runs
  bool layout_visible = false;                            // the cursor poll idles while false
  bool ignoring_cursor = false;                           // click-through is on
  bool placed = false;                                    // apply_rect has positioned the window
  bool key_focus_wanted = false;                          // the page asked for keyboard focus
  OverlayStyle layout_style = OverlayStyle::desk;         // of the latest overlay_layout
};

}  // namespace rdz::overlay
