#include "overlay/panel.h"

#include "overlay/overlay.h"

namespace rdz::overlay::panel {

Status convert(Overlay& overlay, platform::Window& window) {
  if (auto done = window.make_floating_panel(); !done) return done;
  overlay.panel_ready = true;
  overlay.key_panel = false;
  return ok();
}

}  // namespace rdz::overlay::panel

namespace rdz::overlay {

Status set_key_focus_now(Overlay& overlay, bool on) {
  platform::Window* window = overlay.window();
  if (!window) return err(std::string(kWindowMissing));
  // Nothing to do when the window is already in the wanted state; a failed
  // switch is not reported and is tried again on the next request.
  if (overlay.key_panel == on) return ok();
  if (window->set_panel_key_focus(on)) overlay.key_panel = on;
  return ok();
}

void release_key(Overlay& overlay) {
  bool wanted = std::exchange(overlay.state().key_focus_wanted, false);
  if (wanted) (void)set_key_focus_now(overlay, false);
}

Status set_shown(Overlay& overlay, bool visible) {
  if (!visible) {
    // Whoever hides the overlay (a layout, signing out), the poll must stop
    // changing the input shape and announcing hover for a window that is away.
    overlay.state().layout_visible = false;
    release_key(overlay);
    flush_store(overlay);
  }
  platform::Window* window = overlay.window();
  if (!window || !overlay.panel_ready) return err(std::string(kPanelMissing));
  return visible ? window->show() : window->hide();
}

}  // namespace rdz::overlay
