/*
 * Opens, places and closes the tray's drop-down panel. A click on the icon goes to toggle_panel,
 * which hides a visible panel or places and shows a hidden one, while focus changes reach
 * on_panel_window_event and start or cancel a delayed close. Both paths share the PanelState
 * behind the host's reference, so copies of the host act on the same pending close. Placement is
 * worked out in physical pixels and turned into logical points at the end.
 */
#include "tray/panel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rdz::tray {
namespace {

// Halves away from zero, limited to what a signed 32-bit coordinate holds;
// a value that is not a number becomes 0.
double whole_pixel(double v) {
  // Checked first because std::clamp would pass a NaN through.
  if (std::isnan(v)) return 0;
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  return std::clamp(std::round(v), lo, hi);
}

bool visible(platform::Window& window) {
  auto shown = window.is_visible();
  return shown && *shown;
}

// The monitor under a physical point, as a physical rectangle.
std::optional<platform::Rect> monitor_at(const platform::Platform& platform, platform::Point p) {
  for (const auto& m : platform.monitors()) {
    // Scaling the frame gives physical pixels: x 1920 at scale 2 becomes 3840. A reported physical
    // size replaces the scaled one.
    platform::Rect px{m.frame.x * m.scale, m.frame.y * m.scale, m.frame.width * m.scale, m.frame.height * m.scale};
    if (m.physical_width > 0 && m.physical_height > 0) {
      px.width = m.physical_width;
      px.height = m.physical_height;
    }
    if (px.contains(p)) return px;
  }
  return std::nullopt;
}

PanelState& blur_state(PanelHost& host) {
  host.platform.assert_main_thread("the panel's close state");
  return host.blur.state;
}

void begin_close(PanelHost& host, platform::Window& window) {
  // A focus loss that arrives once the window is hidden must not renew blurred_at, or it would
  // hold off the next click.
  if (!visible(window)) return;
  auto& s = blur_state(host);
  s.blurred_at = host.platform.now();
  if (s.closing) return;  // one pending close at a time
  // Timers are not cancelled, so each checks its own token. A first blur takes 1, focus clears it
  // and moves close_seq to 2, and the next blur takes 3; the first timer then finds 3 and does
  // nothing.
  std::uint64_t token = ++s.close_seq;
  s.closing = token;
  host.events.emit_to(kPanelLabel, kPanelClosingEvent, nullptr);
  host.platform.schedule(kCloseDelay, [host, token]() mutable {
    if (blur_state(host).closing == token) (void)hide(host, "blur");
  });
}

}  // namespace

platform::Point place_panel(const platform::Rect& icon, const platform::Size& panel,
                            const std::optional<platform::Rect>& monitor) {
  // An icon at x 1000, 24 wide, with a panel 300 wide gives 1000 + 12 - 150 = 862.
  double x = icon.x + icon.width / 2 - panel.width / 2;
  double y = icon.y + icon.height;
  if (monitor) {
    const auto& m = *monitor;
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow; a panel wider than the monitor starts at its left edge.
    x = std::clamp(x, m.x, std::max(m.x, m.x + m.width - panel.width));
    // A tray at the bottom of the screen: the panel opens upwards.
    if (icon.y > m.y + m.height / 2) y = std::max(m.y, icon.y - panel.height);
  }
  return {whole_pixel(x), whole_pixel(y)};
}

void toggle_panel(PanelHost& host, const platform::TrayRect& icon) {
  platform::Window* window = host.window ? host.window() : nullptr;
  if (!window) return;
  if (visible(*window)) {
    (void)hide(host, "toggle");
    return;
  }
  auto& blurred_at = blur_state(host).blurred_at;
  // After a blur at 0 ms, a click at 50 ms hides the still visible panel, and another at 200 ms is
  // ignored because 200 is below 300.
  if (blurred_at && host.platform.now() - *blurred_at < kBlurGuard) return;

  auto scale_read = window->scale_factor();
  // Falls back to 1 on a failed or non-positive reading, so the divisions below never meet zero.
  double s = scale_read && *scale_read > 0 ? *scale_read : 1.0;
  platform::Rect px = icon.rect;
  if (!icon.physical) px = {px.x * s, px.y * s, px.width * s, px.height * s};

  // The panel is undecorated, so its outer size is its inner size.
  platform::Size panel{kPanelSize.width * s, kPanelSize.height * s};
  if (auto size = window->size()) panel = {size->width * s, size->height * s};

  platform::Point at = place_panel(px, panel, monitor_at(host.platform, {px.x, px.y}));
  // Windows are placed in logical points.
  (void)window->set_position({at.x / s, at.y / s});
  (void)window->show();
  (void)window->focus();
}

void on_panel_window_event(PanelHost& host, const platform::WindowEvent& event) {
  using Kind = platform::WindowEvent::Kind;
  if (event.kind == Kind::focused) {
    auto& s = blur_state(host);
    if (s.closing) {
      s.closing.reset();
      ++s.close_seq;
    }
  } else if (event.kind == Kind::unfocused) {
    if (platform::Window* window = host.window ? host.window() : nullptr) begin_close(host, *window);
  }
}

Status hide(PanelHost& host, std::string_view) {
  // Cleared even when there is no window, so a timer already scheduled finds no matching token.
  blur_state(host).closing.reset();
  platform::Window* window = host.window ? host.window() : nullptr;
  if (!window) return ok();
  return window->hide();
}

}  // namespace rdz::tray
