/*
 * Places the overlay window and keeps a remembered rectangle for it, which apply_rect and
 * note_geometry renew and known_rect serves.
 */
#include "overlay/overlay.h"

#include "overlay/displays.h"

namespace rdz::overlay {

Overlay::Overlay(OverlayState& state, Host host) : host(std::move(host)), state_(state) {}

// The save and poll callbacks hold a plain reference to this object, so none may fire after it is
// gone. An id of 0 means no timer is pending.
Overlay::~Overlay() {
  for (auto id : {settle_timer, save_timer, poll_timer})
    if (id) host.platform.cancel(id);
}

Status apply_rect(Overlay& overlay, platform::Window& window, Place at, Extent size) {
  auto& s = overlay.state();
  s.last_applied = std::pair{at.x, at.y};
  s.placed = true;
  // Cleared before the window is touched: if the size is set but the position fails, the old
  // rectangle no longer holds and the next known_rect asks the window.
  overlay.known_rect.reset();
  if (auto done = window.set_size({size.w, size.h}); !done) return done;
  if (auto done = window.set_position({at.x, at.y}); !done) return done;
  // The window system may still put it elsewhere; its configure events then
  // say where (note_geometry).
  overlay.known_rect = Rect{at.x, at.y, size.w, size.h};
  return ok();
}

Result<Rect> known_rect(Overlay& overlay, const platform::Window& window) {
  if (overlay.known_rect) return *overlay.known_rect;
  auto rect = current_rect(window);
  // A failed query leaves the rectangle unknown, so the next call asks again.
  if (rect) overlay.known_rect = *rect;
  return rect;
}

void note_geometry(Overlay& overlay, const platform::Window& window) {
  overlay.known_rect.reset();
  (void)known_rect(overlay, window);
}

void emit_anchor(Overlay& overlay, Corner corner) {
  overlay.host.events.emit(std::string(kAnchorEvent), {{"corner", std::string(corner_text(corner))}});
}

}  // namespace rdz::overlay
