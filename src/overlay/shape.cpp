#include "overlay/shape.h"

namespace rdz::overlay {

Status apply_shape(Overlay& overlay) {
  platform::Window* window = overlay.window();
  if (!window) return ok();
  if (overlay.host.platform.screen_composited()) return window->set_bounding_shape(std::nullopt);
  std::vector<platform::Rect> shape;
  for (const auto& r : overlay.state().hit_rects) shape.push_back({r.x, r.y, r.w, r.h});
  return window->set_bounding_shape(shape);
}

void follow_compositing(Overlay& overlay) {
  overlay.host.platform.on_composited_changed([alive = overlay.alive()](bool) {
    // A failure leaves the previous shape; the next layout tries again.
    if (auto self = alive.lock()) (void)apply_shape(**self);
  });
}

}  // namespace rdz::overlay
