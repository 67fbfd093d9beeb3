/*
 * Turns the platform's monitors into keyed frames and matches a window rectangle to one of them.
 * frame_under lists the monitors afresh on each call, hands them to frame_for_rect and asks the
 * window itself only when that yields nothing. No result is cached here, so an answer describes
 * the displays as they were at the call.
 */
#include "overlay/displays.h"

namespace rdz::overlay {
namespace {

constexpr double kCentre = 0.5;

// Distance along one axis between the span lo..hi and the span of length extent that begins at
// start; 0 when they touch or overlap. With lo 0, hi 1920, start 2000 and extent 300 it is 80.
double gap(double lo, double hi, double start, double extent) {
  if (lo > start + extent) return lo - (start + extent);
  if (start > hi) return start - hi;
  return 0;
}

}  // namespace

// Position is not part of the key, so a display moved within the desktop keeps its key.
std::string display_key(const platform::Monitor& monitor) {
  std::string name = monitor.model.empty() ? "?" : monitor.model;
  return name + "|" + std::to_string(monitor.physical_width) + "x" + std::to_string(monitor.physical_height);
}

Frame frame_of(const platform::Monitor& monitor) {
  // The platform already reports the whole area in logical points.
  const auto& r = monitor.frame;
  return Frame{r.x, r.y, r.x + r.width, r.y + r.height};
}

Display display_of(const platform::Monitor& monitor) { return {display_key(monitor), frame_of(monitor)}; }

std::vector<Display> list_displays(const platform::Platform& platform) {
  std::vector<Display> out;
  for (const auto& monitor : platform.monitors()) out.push_back(display_of(monitor));
  return out;
}

std::optional<Display> frame_for_rect(const std::vector<Display>& displays, const Rect& rect) {
  if (displays.empty()) return std::nullopt;
  double cx = rect.x + rect.w * kCentre;
  double cy = rect.y + rect.h * kCentre;
  for (const auto& d : displays)
    if (d.frame.left <= cx && cx < d.frame.right && d.frame.top <= cy && cy < d.frame.bottom) return d;
  // No display holds the centre, as when it falls between two monitors. The list is not empty
  // here, so the first pass sets best and the dereference after the loop holds.
  const Display* best = nullptr;
  double best_distance = 0;
  for (const auto& d : displays) {
    double gx = gap(d.frame.left, d.frame.right, rect.x, rect.w);
    double gy = gap(d.frame.top, d.frame.bottom, rect.y, rect.h);
    double distance = gx * gx + gy * gy;
    if (!best || distance < best_distance) {
      best = &d;
      best_distance = distance;
    }
  }
  return *best;
}

Result<Display> frame_under(const platform::Platform& platform, const platform::Window& window, const Rect& rect) {
  if (auto found = frame_for_rect(list_displays(platform), rect)) return *found;
  // The window's own display query already falls back to the primary display
  // and fails only when there is no display at all.
  auto current = window.current_monitor();
  if (current) return display_of(*current);
  return err("no monitor");
}

Result<Rect> current_rect(const platform::Window& window) {
  auto position = window.position();
  if (!position) return err(position.error());
  auto size = window.size();
  if (!size) return err(size.error());
  return Rect{position->x, position->y, size->width, size->height};
}

}  // namespace rdz::overlay
