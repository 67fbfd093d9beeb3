/*
 * Places, sizes and shows the overlay window for a set of commands, and keeps the remembered
 * layout in step with it. setup comes first: it readies the window and fills the layout_store and
 * user_size that later layouts read. overlay_layout then chooses a size and a place from the
 * page's request, the style and what was remembered. The reset and resize commands start from
 * where the window is now, move it, and record the new place only once the move has succeeded.
 * Errors go back to the caller at the first step that fails.
 */
#include "overlay/commands.h"

#include "overlay/displays.h"
#include "overlay/overlay.h"
#include "overlay/panel.h"
#include "overlay/placement.h"
#include "overlay/settle.h"
#include "overlay/shape.h"

namespace rdz::overlay {
namespace {

struct Where {
  platform::Window* window;
  Rect rect;
  Display display;
};

Result<Where> locate(Overlay& overlay) {
  platform::Window* window = overlay.window();
  if (!window) return err(std::string(kWindowMissing));
  auto rect = current_rect(*window);
  if (!rect) return err(rect.error());
  auto display = frame_under(overlay.host.platform, *window, *rect);
  if (!display) return err(display.error());
  return Where{window, *rect, std::move(*display)};
}

// The first layout of a run: where the overlay was last recorded, for the
// current style, on that display (or the nearest one left), else the
// style's default place on the display the window was created on.
Place first_layout_place(Overlay& overlay, OverlayStyle style, const Display& under, Extent size) {
  // The lookups below read this copy after migrate_legacy has worked on it; this function does not
  // write it back to layout_store.
  Store copy = overlay.state().layout_store;
  migrate_legacy(overlay, copy, under, size);
  auto displays = list_displays(overlay.host.platform);
  if (copy.last) {
    // Cuts the key at the first '#': "A#b" gives "A", and a key without '#' stays whole. The entry
    // is then looked up for the current style, even if the last record was made in another one.
    std::string base = copy.last->substr(0, copy.last->find('#'));
    if (const Saved* saved = copy.find(style_key(base, style))) {
      std::optional<Display> target;
      for (const auto& d : displays)
        if (d.key == base) {
          target = d;
          break;
        }
      // The recorded display is gone, so the saved position with today's size picks among those
      // left. With no match, the default below applies.
      if (!target) target = frame_for_rect(displays, {saved->x, saved->y, size.w, size.h});
      if (target) return clamp_into(target->frame, {saved->x, saved->y}, size);
    }
  }
  return default_for(style, under.frame, size);
}

}  // namespace

Status setup(Overlay& overlay) {
  platform::Window* window = overlay.window();
  if (!window) return err(std::string(kWindowMissing));
  if (auto done = panel::convert(overlay, *window); !done) return done;
  // An empty region takes no pointer input, so clicks pass through; click_through and
  // ignoring_cursor are set to match.
  if (auto done = window->set_input_region(std::vector<platform::Rect>{}); !done) return done;
  overlay.poll.click_through = true;
  Store store = load_layout_store(overlay);
  auto& s = overlay.state();
  s.ignoring_cursor = true;
  // `last` points into `store`, so its size must be read before `store` is moved into the state.
  const Saved* last = store.last ? store.find(*store.last) : nullptr;
  s.user_size = last ? last->size() : std::nullopt;
  s.layout_store = std::move(store);
  // The handler does not keep the overlay alive; once lock() fails, events are ignored.
  window->on_event([alive = overlay.alive()](platform::WindowEvent& event) {
    if (auto self = alive.lock()) on_overlay_window_event(**self, event);
  });
  follow_compositing(overlay);
  return apply_shape(overlay);
}

Result<CornerReply> overlay_layout(Overlay& overlay, double width, double height, std::vector<HitRect> rects,
                                   bool visible, const std::optional<std::string>& style_text) {
  platform::Window* window = overlay.window();
  if (!window) return err(std::string(kWindowMissing));
  OverlayStyle style = parse_style(style_text);
  // A zero, negative or enormous size from the page must not reach the
  // window system; within its limits the size is used as it comes.
  Extent requested = within_window_limits({width, height});

  auto& s = overlay.state();
  s.hit_rects = std::move(rects);
  s.layout_visible = visible;
  if (visible) wake_cursor_poll(overlay);
  // Read before layout_style is overwritten, because the choice of place below depends on whether
  // the style changed. The state set here stays even if a later step fails.
  OverlayStyle previous = s.layout_style;
  // Only the desk style uses the user's size; other styles leave it stored for a return to desk.
  std::optional<UserSize> user_size = style == OverlayStyle::desk ? s.user_size : std::nullopt;
  bool placed = s.placed;
  s.layout_style = style;

  auto rect = current_rect(*window);
  if (!rect) return err(rect.error());
  auto display = frame_under(overlay.host.platform, *window, *rect);
  if (!display) return err(display.error());
  const Frame& frame = display->frame;

  Extent size = user_size ? desk_style_size(*user_size, requested, frame) : requested;

  Place at;
  // With the style unchanged, the new size is anchored to the current rectangle. A style switch
  // goes to that style's saved place on this display, or its default.
  if (placed && previous == style) {
    at = anchored(frame, *rect, size);
  } else if (placed) {
    const Saved* saved = overlay.state().layout_store.find(style_key(display->key, style));
    at = saved ? clamp_into(frame, {saved->x, saved->y}, size) : default_for(style, frame, size);
  } else {
    at = first_layout_place(overlay, style, *display, size);
  }

  // Place and shape are applied before visibility, so a failure in either returns before the
  // window is shown.
  if (auto done = apply_rect(overlay, *window, at, size); !done) return err(done.error());
  if (auto done = apply_shape(overlay); !done) return err(done.error());
  if (auto done = set_shown(overlay, visible); !done) return err(done.error());
  Rect final_rect{at.x, at.y, size.w, size.h};
  // Looked up again because the first layout may have put the window on another display, and the
  // corner must be judged against that one.
  auto final_display = frame_under(overlay.host.platform, *window, final_rect);
  if (!final_display) return err(final_display.error());
  return CornerReply{corner_of(final_rect, final_display->frame)};
}

Result<CornerReply> overlay_reset_position(Overlay& overlay) {
  auto where = locate(overlay);
  if (!where) return err(where.error());
  auto style = overlay.state().layout_style;
  Extent size{where->rect.w, where->rect.h};
  Place at = default_for(style, where->display.frame, size);
  if (auto done = apply_rect(overlay, *where->window, at, size); !done) return err(done.error());
  overlay.state().layout_store.record(style_key(where->display.key, style), std::nullopt, at.x, at.y);
  flush_store(overlay);
  Corner corner = corner_of({at.x, at.y, size.w, size.h}, where->display.frame);
  emit_anchor(overlay, corner);
  return CornerReply{corner};
}

Result<UserSize> overlay_user_resize(Overlay& overlay, double width, double height) {
  auto where = locate(overlay);
  if (!where) return err(where.error());
  Extent size = direct_user_size({width, height}, where->display.frame);
  Place at = anchored(where->display.frame, where->rect, size);
  if (auto done = apply_rect(overlay, *where->window, at, size); !done) return err(done.error());
  UserSize applied{size.w, size.h};
  auto& s = overlay.state();
  s.user_size = applied;
  // Recorded under the plain display key, which overlay_clear_user_size also looks up; the two
  // must agree.
  s.layout_store.record(where->display.key, applied, at.x, at.y);
  start_delayed_save(overlay);
  return applied;
}

// Forgets only the size: the saved position stays and the window is not resized here. The next
// desk layout uses the page's requested size.
Status overlay_clear_user_size(Overlay& overlay) {
  auto where = locate(overlay);
  if (!where) return err(where.error());
  auto& s = overlay.state();
  s.user_size.reset();
  auto it = s.layout_store.displays.find(where->display.key);
  if (it != s.layout_store.displays.end()) {
    it->second.width.reset();
    it->second.height.reset();
  }
  flush_store(overlay);
  return ok();
}

std::optional<UserSize> overlay_user_size(Overlay& overlay) { return overlay.state().user_size; }

Status overlay_set_key_focus(Overlay& overlay, bool on) {
  // The wish is stored first, so it remains even if applying it fails.
  overlay.state().key_focus_wanted = on;
  return set_key_focus_now(overlay, on);
}

}  // namespace rdz::overlay
