#include "overlay/overlay.h"

namespace rdz::overlay {

Overlay::Overlay(OverlayState& state, Host host) : host(std::move(host)), state_(state) {}

Overlay::~Overlay() {
  for (auto id : {settle_timer, save_timer, poll_timer})
    if (id) host.platform.cancel(id);
}

Status apply_rect(Overlay& overlay, platform::Window& window, Place at, Extent size) {
  auto& s = overlay.state();
  s.last_applied = std::pair{at.x, at.y};
  s.placed = true;
  if (auto done = window.set_size({size.w, size.h}); !done) return done;
  return window.set_position({at.x, at.y});
}

void emit_anchor(Overlay& overlay, Corner corner) {
  overlay.host.events.emit(std::string(kAnchorEvent), {{"corner", std::string(corner_text(corner))}});
}

}  // namespace rdz::overlay
