#pragma once
// The overlay's handle on the application around it: the platform, the
// window labelled "overlay", the event sink and the data directory, with the
// shared OverlayState and the few things only the overlay's own functions
// keep (timers, what the cursor poll last did, the layout file's writer).
//
// Everything here runs on the main loop. The delays the overlay needs (settle
// after a drag, the delayed save, the cursor poll) are main-loop timers; a
// generation counter in OverlayState decides which of them still acts.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/events.h"
#include "overlay/cursor_poll.h"
#include "overlay/layout_store.h"
#include "overlay/placement.h"
#include "overlay/state.h"
#include "platform/platform.h"

namespace rdz::overlay {

inline constexpr std::string_view kOverlayLabel = "overlay";
inline constexpr std::string_view kAnchorEvent = ipc::events::native::overlay_anchor;
inline constexpr std::string_view kHoverEvent = ipc::events::native::hover;

inline constexpr std::string_view kWindowMissing = "overlay window is missing";
inline constexpr std::string_view kPanelMissing = "overlay panel is missing";

struct Host {
  platform::Platform& platform;
  // The window labelled "overlay", or null when the framework has none.
  std::function<platform::Window*()> window;
  framework::EventSink& events;
  // The application data directory; none when the framework cannot name it.
  std::optional<std::string> data_dir;
};

class Overlay {
 public:
  Overlay(OverlayState& state, Host host);
  ~Overlay();  // cancels the timers it still has pending
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  Host host;
  // The shared state; only on the main loop's thread.
  OverlayState& state() {
    host.platform.assert_main_thread("the overlay's state");
    return state_;
  }

  // Kept by the module's own functions.
  bool panel_ready = false;  // the window was made a floating panel
  bool key_panel = false;    // it currently takes key focus
  platform::TimerId settle_timer = 0;
  platform::TimerId save_timer = 0;
  platform::TimerId poll_timer = 0;
  bool poll_started = false;
  PollMemory poll;
  StoreWriter writer;
  // Where the window stands and how large it is: as the placement code last
  // put it, then as its own moves and resizes report it. The cursor poll
  // reads this instead of asking the window system every cycle; none until
  // known, or after a placement that may not have taken.
  std::optional<Rect> known_rect;

  platform::Window* window() const { return host.window ? host.window() : nullptr; }

  // Window hooks hold this weakly, so an event that arrives while the
  // windows are torn down after the overlay finds it gone.
  std::weak_ptr<Overlay*> alive() const { return alive_; }

 private:
  OverlayState& state_;
  std::shared_ptr<Overlay*> alive_ = std::make_shared<Overlay*>(this);
};

// Gives the window a size and position. The place is remembered (and the
// window counts as placed) before the window is touched, so the moves it
// causes are known as the program's own even when an operation fails.
Status apply_rect(Overlay& overlay, platform::Window& window, Place at, Extent size);

// The window's rectangle as known_rect keeps it, asked of the window only
// when it is not known.
Result<Rect> known_rect(Overlay& overlay, const platform::Window& window);

// Reads the window's rectangle again after it moved or was resized.
void note_geometry(Overlay& overlay, const platform::Window& window);

// Sends "qm://overlay-anchor" {corner} to every window.
void emit_anchor(Overlay& overlay, Corner corner);

}  // namespace rdz::overlay
