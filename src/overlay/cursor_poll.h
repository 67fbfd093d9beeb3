#pragma once
// Click-through and hover without mouse events of our own: the cursor is
// polled on the main loop, tested against the page's interactive rectangles,
// and the window's input shape follows (empty while the cursor is over none
// of them, so clicks reach what lies below). The overlay page learns which
// rectangle is under the cursor through "qm://hover" {index}.

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "overlay/records.h"

namespace rdz::overlay {

class Overlay;

inline constexpr std::chrono::milliseconds kPollSlow{150};  // idle, or the cursor far away
inline constexpr std::chrono::milliseconds kPollFast{80};   // the cursor near the overlay
inline constexpr double kNearMargin = 300;                  // logical points around the window

// What the poll keeps between cycles.
struct PollMemory {
  bool click_through = true;  // as overlay::setup leaves it
  // The hover last announced: unknown (none yet, or forgotten while the
  // overlay was away), none, or a rectangle's index.
  std::optional<std::optional<std::size_t>> announced;
};

// The cursor relative to the window's top-left and the window's size.
struct LocalPoint {
  double px = 0;
  double py = 0;
  double width = 0;
  double height = 0;
};

// What one cycle decided.
struct PollStep {
  std::chrono::milliseconds interval = kPollSlow;
  bool forget_hover = false;                           // the overlay is away
  std::optional<bool> click_through;                   // change the input shape to this
  std::optional<std::optional<std::size_t>> announce;  // send this hover
  bool operator==(const PollStep&) const = default;
};

// One cycle as a pure function. active: the window exists and the last
// layout said visible. cursor: none when a cursor or window query failed.
PollStep poll_step(const PollMemory& memory, bool active, const std::vector<HitRect>& rects,
                   const std::optional<LocalPoint>& cursor);

// The first rectangle holding the point (right and bottom edges outside).
std::optional<std::size_t> hit_test(const std::vector<HitRect>& rects, double px, double py);

// Starts the poll; it runs until the overlay handle goes away, sleeping
// while the overlay is hidden.
void start_cursor_poll(Overlay& overlay);

// Starts a sleeping poll again (a visible layout arrived).
void wake_cursor_poll(Overlay& overlay);

// Runs one cycle now and returns when the next is due.
std::chrono::milliseconds run_poll_cycle(Overlay& overlay);

}  // namespace rdz::overlay
