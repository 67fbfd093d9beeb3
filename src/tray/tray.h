#pragma once
// The status-bar item: its icon, tooltip and title, and its menu ("Open
// Rarederuza", the update item, "Quit"). A left click belongs to the panel;
// the menu opens only on the secondary click.

#include <functional>
#include <string>

#include "base/result.h"
#include "framework/events.h"
#include "platform/app_menu.h"
#include "platform/tray.h"
#include "tray/panel.h"
#include "update_menu.h"

namespace rdz::tray {

inline constexpr const char* kTrayId = "tray";
inline constexpr const char* kTooltip = "Rarederuza";
inline constexpr const char* kOpenId = "open";
inline constexpr const char* kOpenTitle = "Open Rarederuza";
inline constexpr const char* kQuitId = "quit";
inline constexpr const char* kQuitTitle = "Quit";
inline constexpr const char* kTrayMissing = "tray icon is missing";

// What the tray reaches around it. Copied into the tray's hooks, so every
// reference in it must live as long as the main loop.
struct Host {
  platform::Trays& trays;
  platform::Menus& menus;
  update_menu::UpdateMenu& update_menu;
  framework::EventSink& events;
  std::function<Status()> show_main;      // brings the main window forward
  std::function<void(int)> request_exit;  // the two-phase quit
  std::function<Status()> hide_overlay;
  PanelHost panel;
};

// Builds the menu and the icon. Stops at the first failure and returns it.
Status setup(const Host& host);

void on_tray_menu_event(const Host& host, const std::string& id);
void on_tray_icon_event(const Host& host, const platform::TrayEvent& event);

Status set_tray_title(const Host& host, const std::string& title);

// Puts the item back to its plain look and hides the panel and the overlay.
// Signing out goes on whatever these do, so it reports nothing.
void tray_signed_out(const Host& host);

}  // namespace rdz::tray
