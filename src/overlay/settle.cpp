/*
 * Turns window events into a settled drop. A move away from where the program last put the window
 * restarts a timer, and when it runs out settle_drop reads the window and its display afresh,
 * corrects place or size by style, then records, saves and announces the result. The settling
 * timer and the move generation together make sure that only the latest move settles.
 */
#include "overlay/settle.h"

#include <cmath>

#include "overlay/displays.h"
#include "overlay/overlay.h"
#include "overlay/panel.h"

namespace rdz::overlay {

void on_overlay_window_event(Overlay& overlay, const platform::WindowEvent& event) {
  switch (event.kind) {
    case platform::WindowEvent::Kind::moved: on_overlay_moved(overlay); break;
    case platform::WindowEvent::Kind::resized:
      if (platform::Window* window = overlay.window()) note_geometry(overlay, *window);
      break;
    case platform::WindowEvent::Kind::unfocused: release_key(overlay); break;
    default: break;
  }
}

void on_overlay_moved(Overlay& overlay) {
  platform::Window* window = overlay.window();
  if (!window) return;
  note_geometry(overlay, *window);
  auto& s = overlay.state();
  // Until apply_rect has positioned the window, a move is not taken for a drag.
  if (!s.placed) return;
  auto position = known_rect(overlay, *window);
  if (!position) return;
  // Both axes must be close: after applying (100, 100), a report of (100.4, 99.8) is ignored,
  // while (103, 100) starts the timer.
  if (s.last_applied && std::abs(s.last_applied->first - position->x) < kMoveThreshold &&
      std::abs(s.last_applied->second - position->y) < kMoveThreshold)
    return;
  auto generation = ++s.move_generation;
  auto& platform = overlay.host.platform;
  // Only the timer of the latest move settles; the earlier ones have nothing
  // left to do.
  if (overlay.settle_timer) platform.cancel(overlay.settle_timer);
  // The callback holds the overlay by reference, so the overlay must outlive the timer. It clears
  // settle_timer first, so that a later move does not cancel a timer that has already fired.
  overlay.settle_timer = platform.schedule(kSettleDelay, [&overlay, generation] {
    overlay.settle_timer = 0;
    if (overlay.state().move_generation == generation) settle_drop(overlay);
  });
}

void settle_drop(Overlay& overlay) {
  platform::Window* window = overlay.window();
  if (!window) return;
  auto rect = current_rect(*window);
  if (!rect) return;
  auto display = frame_under(overlay.host.platform, *window, *rect);
  if (!display) return;
  const Frame& frame = display->frame;

  struct Seen {
    std::optional<UserSize> saved_size;
    std::optional<UserSize> user_size;
    OverlayStyle style;
  };
  auto& s = overlay.state();
  // Null when this display has no desk record; then there is no saved size to restore.
  const Saved* desk = s.layout_store.find(display->key);
  // What the drop started from: the window operations below do not change it.
  const Seen seen{desk ? desk->size() : std::nullopt, s.user_size, s.layout_style};

  Rect final_rect = *rect;
  std::string key;
  std::optional<UserSize> record_size;
  std::optional<UserSize> restored;
  switch (seen.style) {
    case OverlayStyle::stack: {
      Place snap = stack_snap(frame, *rect);
      if (std::abs(snap.x - rect->x) >= kMoveThreshold || std::abs(snap.y - rect->y) >= kMoveThreshold) {
        // A failed move returns before anything is recorded, so the store keeps the earlier place.
        if (!apply_rect(overlay, *window, snap, {rect->w, rect->h})) return;
        final_rect.x = snap.x;
        final_rect.y = snap.y;
      }
      key = style_key(display->key, OverlayStyle::stack);
      break;
    }
    case OverlayStyle::bar: key = style_key(display->key, OverlayStyle::bar); break;
    case OverlayStyle::desk:
      key = display->key;
      // An unset user_size also counts as different, so the display's saved size is restored then
      // too.
      if (seen.saved_size && seen.user_size != seen.saved_size) {
        Extent size = direct_user_size(*seen.saved_size, frame);
        Place at = anchored(frame, *rect, size);
        if (!apply_rect(overlay, *window, at, size)) return;
        // The limited size is what gets recorded: a saved width of 800 on a display 640 wide is
        // applied and stored as 640.
        final_rect = {at.x, at.y, size.w, size.h};
        restored = UserSize{size.w, size.h};
        record_size = restored;
      } else {
        record_size = seen.user_size;
      }
      break;
  }

  // Set only after apply_rect succeeded, so a refused resize leaves user_size as it was.
  if (restored) s.user_size = restored;
  s.layout_store.record(key, record_size, final_rect.x, final_rect.y);
  flush_store(overlay);
  emit_anchor(overlay, corner_of(final_rect, frame));
}

}  // namespace rdz::overlay
