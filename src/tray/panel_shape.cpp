/*
 * Cuts the panel's window to its rounded card when the screen is not composited, and lifts the
 * shape when it is. The card is built from plain rectangles, and the choice is made again at each
 * compositing change.
 */
#include "tray/panel_shape.h"

#include <algorithm>
#include <cmath>

namespace rdz::tray {

std::vector<platform::Rect> rounded_rect(const platform::Rect& box, double radius) {
  // Whole points, at most half the shorter side; a radius of 0 leaves just the middle rectangle.
  double r = std::clamp(std::floor(radius), 0.0, std::floor(std::min(box.width, box.height) / 2));
  std::vector<platform::Rect> top;
  for (int row = 0; row < static_cast<int>(r); ++row) {
    // Measured at the row's centre. With radius 14, row 0 has dy 13.5 and inset 10, so a card 288
    // wide gets a row of 268.
    double dy = r - (row + 0.5);
    double inset = std::round(r - std::sqrt(r * r - dy * dy));
    // Rows with the same inset grow one band: at radius 14, rows 6 and 7 both have inset 2.
    if (!top.empty() && top.back().x == box.x + inset) {
      top.back().height += 1;
      continue;
    }
    top.push_back({box.x + inset, box.y + row, box.width - 2 * inset, 1});
  }
  std::vector<platform::Rect> out = top;
  out.push_back({box.x, box.y + r, box.width, box.height - 2 * r});
  // The bottom corners mirror the top ones.
  for (auto it = top.rbegin(); it != top.rend(); ++it)
    out.push_back({it->x, box.y + box.height - (it->y - box.y) - it->height, it->width, it->height});
  return out;
}

Status apply_panel_shape(const PanelHost& host) {
  platform::Window* window = host.window ? host.window() : nullptr;
  if (!window) return ok();
  if (host.platform.screen_composited()) return window->set_bounding_shape(std::nullopt);
  platform::Size size = kPanelSize;
  if (auto read = window->size()) size = *read;
  platform::Rect card{kCardInset, kCardInset, size.width - 2 * kCardInset, size.height - 2 * kCardInset};
  return window->set_bounding_shape(rounded_rect(card, kCardRadius));
}

void follow_compositing(const PanelHost& host) {
  // A failure leaves the previous shape.
  host.platform.on_composited_changed([host](bool) { (void)apply_panel_shape(host); });
}

}  // namespace rdz::tray
