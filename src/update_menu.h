#pragma once
// The "Check for Updates…" items. Every menu that offers one registers its
// item here; the main window's update host retitles them all together once
// an update has been downloaded. Choosing an item brings the main window
// forward and tells it, and the page decides between a check and a restart.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "base/thread_checker.h"
#include "framework/events.h"
#include "platform/app_menu.h"

namespace rdz::update_menu {

inline constexpr const char* kCheckTitle = "Check for Updates\u2026";
inline constexpr const char* kRestartTitle = "Restart to Update";
inline constexpr const char* kAppMenuItemId = "check_updates";
inline constexpr const char* kTrayItemId = "tray_check_updates";
inline constexpr const char* kMenuUpdateEvent = ipc::events::native::menu_update;

// Every update item, in the order they were made: the application menu's
// first (where the desktop has one), then the tray's. Kept on the main loop,
// like the menus themselves.
struct UpdateMenu {
  std::vector<std::shared_ptr<platform::MenuItem>> items;
  base::ThreadChecker main_thread;
};

// Makes an enabled "Check for Updates…" item with this id and registers it.
Result<std::shared_ptr<platform::MenuItem>> new_item(UpdateMenu& menu, platform::Menus& menus, const std::string& id);

// Retitles every registered item: "Restart to Update" when ready, else
// "Check for Updates…". Stops at the first failure; items already retitled
// keep their new title.
Status set_update_menu(UpdateMenu& menu, bool ready);

// Brings the main window forward and sends it "qm://menu-update". Used for
// every update item, whichever menu it sits in.
using ShowMain = std::function<Status()>;
void on_update_chosen(const ShowMain& show_main, framework::EventSink& events);

// Adds the update item to the desktop's application menu, right after the
// first entry of its first submenu, and installs the menu. Where the desktop
// shows no application menu nothing is installed and this succeeds.
Status setup_app_menu(UpdateMenu& menu, platform::Menus& menus, ShowMain show_main, framework::EventSink& events);

// The application menu's event handler: only the exact id "check_updates"
// does anything.
void on_app_menu_event(const std::string& id, const ShowMain& show_main, framework::EventSink& events);

}  // namespace rdz::update_menu
