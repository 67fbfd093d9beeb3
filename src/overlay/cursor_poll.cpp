#include "overlay/cursor_poll.h"

#include "overlay/overlay.h"

namespace rdz::overlay {
namespace {

bool near(const LocalPoint& p) {
  return -kNearMargin <= p.px && p.px <= p.width + kNearMargin && -kNearMargin <= p.py &&
         p.py <= p.height + kNearMargin;
}

// The platform reports the cursor and the window in logical points already.
// A cycle asks the window system for the pointer only: the window's place
// and size are kept from the placement code and the window's own events.
std::optional<LocalPoint> local_point(Overlay& overlay, const platform::Window& window) {
  auto cursor = overlay.host.platform.cursor_position();
  if (!cursor) return std::nullopt;
  auto rect = known_rect(overlay, window);
  if (!rect) return std::nullopt;
  return LocalPoint{cursor->x - rect->x, cursor->y - rect->y, rect->w, rect->h};
}

nlohmann::json hover_payload(const std::optional<std::size_t>& index) {
  nlohmann::json payload = nlohmann::json::object();
  payload["index"] = index ? nlohmann::json(*index) : nlohmann::json(nullptr);
  return payload;
}

// While the overlay is away the poll sleeps instead of waking the program
// every cycle for nothing; the next visible layout wakes it (wake_cursor_poll).
void schedule_next(Overlay& overlay, std::chrono::milliseconds delay) {
  overlay.poll_timer = overlay.host.platform.schedule(delay, [&overlay] {
    overlay.poll_timer = 0;
    auto next = run_poll_cycle(overlay);
    if (overlay.window() && overlay.state().layout_visible) schedule_next(overlay, next);
  });
}

}  // namespace

std::optional<std::size_t> hit_test(const std::vector<HitRect>& rects, double px, double py) {
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].contains(px, py)) return i;
  return std::nullopt;
}

PollStep poll_step(const PollMemory& memory, bool active, const std::vector<HitRect>& rects,
                   const std::optional<LocalPoint>& cursor) {
  PollStep step;
  if (!active) {
    step.forget_hover = true;
    return step;
  }
  std::optional<std::size_t> hit;
  if (cursor) {
    step.interval = near(*cursor) ? kPollFast : kPollSlow;
    hit = hit_test(rects, cursor->px, cursor->py);
  }
  bool click_through = !hit;
  if (click_through != memory.click_through) step.click_through = click_through;
  if (!memory.announced || *memory.announced != hit) step.announce = hit;
  return step;
}

void start_cursor_poll(Overlay& overlay) {
  if (overlay.poll_started) return;
  overlay.poll_started = true;
  schedule_next(overlay, std::chrono::milliseconds(0));
}

void wake_cursor_poll(Overlay& overlay) {
  if (overlay.poll_started && overlay.poll_timer == 0) schedule_next(overlay, std::chrono::milliseconds(0));
}

std::chrono::milliseconds run_poll_cycle(Overlay& overlay) {
  auto& s = overlay.state();
  platform::Window* window = overlay.window();
  bool active = window && s.layout_visible;
  std::optional<LocalPoint> cursor;
  if (active) cursor = local_point(overlay, *window);
  PollStep step = poll_step(overlay.poll, active, s.hit_rects, cursor);

  if (step.forget_hover) overlay.poll.announced.reset();
  if (step.click_through) {
    std::optional<std::vector<platform::Rect>> region;
    if (*step.click_through) region.emplace();  // an empty shape: every click passes through
    // A shape that could not be set is tried again next cycle.
    if (window->set_input_region(region)) {
      overlay.poll.click_through = *step.click_through;
      s.ignoring_cursor = *step.click_through;
    }
  }
  if (step.announce) {
    s.hovered = *step.announce;
    overlay.host.events.emit_to(std::string(kOverlayLabel), std::string(kHoverEvent), hover_payload(*step.announce));
    overlay.poll.announced = step.announce;
  }
  return step.interval;
}

}  // namespace rdz::overlay
