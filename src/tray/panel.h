#pragma once
// The drop-down panel under the tray icon: placed under the icon and shown
// on a left click, closed shortly after it loses focus. Closing is delayed so
// the panel's page can play its closing motion after "qm://panel-closing";
// each delayed close carries a token, and clearing the token (focus back,
// an explicit hide) makes a pending close do nothing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "base/result.h"
#include "framework/events.h"
#include "platform/platform.h"
#include "platform/tray.h"

namespace rdz::tray {

inline constexpr const char* kPanelLabel = "panel";
inline constexpr const char* kPanelClosingEvent = ipc::events::native::panel_closing;
// The click on the icon that took focus from the panel arrives after the
// focus loss; within this time it must not open the panel again.
inline constexpr std::chrono::milliseconds kBlurGuard{300};
// Time the page's closing motion gets before the window goes.
inline constexpr std::chrono::milliseconds kCloseDelay{400};
// The panel's size in logical points, used when the window cannot say.
inline constexpr platform::Size kPanelSize{300, 420};

struct PanelState {
  std::optional<std::uint64_t> closing;                   // token of the pending close
  std::optional<platform::Clock::time_point> blurred_at;  // last focus loss while shown
  std::uint64_t close_seq = 0;                            // tokens are drawn from here; only grows
};

// Shared by the panel's window hook, its timers and the commands, all on the
// main loop (the panel's functions check that through the platform).
struct PanelBlur {
  PanelState state;
};

struct PanelHost {
  platform::Platform& platform;
  // The window labelled "panel", or null when there is none.
  std::function<platform::Window*()> window;
  framework::EventSink& events;
  PanelBlur& blur;
};

// Where the panel goes, in whole physical pixels: centred under the icon,
// kept inside the monitor horizontally, and opened upwards from an icon in
// the monitor's lower half. All inputs are physical pixels.
platform::Point place_panel(const platform::Rect& icon, const platform::Size& panel,
                            const std::optional<platform::Rect>& monitor);

// A left click on the tray icon: hides a shown panel, otherwise places,
// shows and focuses it. Never reports an error.
void toggle_panel(PanelHost& host, const platform::TrayRect& icon);

// The panel window's event hook: focus back cancels a pending close; focus
// lost starts one.
void on_panel_window_event(PanelHost& host, const platform::WindowEvent& event);

// Cancels any pending close and hides the panel. The reason is for readers
// of the call site only.
Status hide(PanelHost& host, std::string_view reason);

}  // namespace rdz::tray
