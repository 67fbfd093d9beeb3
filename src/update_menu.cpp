/*
 * Puts an update item into the desktop's application menu, keeps the titles of such items in step,
 * and passes a choice on to the main window. setup_app_menu gets its item from new_item, which
 * also records it in menu.items, the list set_update_menu walks later. A chosen item comes back
 * through on_app_menu_event, which filters by id before calling on_update_chosen.
 */
#include "update_menu.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace rdz::update_menu {

Result<std::shared_ptr<platform::MenuItem>> new_item(UpdateMenu& menu, platform::Menus& menus, const std::string& id) {
  auto item = menus.create_item(id, kCheckTitle, true);
  if (!item) return err(item.error());
  menu.main_thread.check("the update menu");
  menu.items.push_back(*item);
  return *item;
}

Status set_update_menu(UpdateMenu& menu, bool ready) {
  menu.main_thread.check("the update menu");
  const char* title = ready ? kRestartTitle : kCheckTitle;
  for (auto& item : menu.items) {
    if (auto s = item->set_title(title); !s) return s;
  }
  return ok();
}

// The result of show_main is dropped, so the event goes out even when the window could not be
// brought forward.
void on_update_chosen(const ShowMain& show_main, framework::EventSink& events) {
  (void)show_main();
  events.emit_to("main", kMenuUpdateEvent, nullptr);
}

Status setup_app_menu(UpdateMenu& menu, platform::Menus& menus, ShowMain show_main, framework::EventSink& events) {
  auto app_menu = menus.default_app_menu();
  if (!app_menu) return err(app_menu.error());
  auto entries = (*app_menu)->entries();
  if (!entries) return err(entries.error());
  if (entries->empty() || !entries->front().submenu) return ok();

  auto submenu = (*app_menu)->submenu(0);
  if (!submenu) return err(submenu.error());
  auto item = new_item(menu, menus, kAppMenuItemId);
  if (!item) return err(item.error());
  if (auto s = (*submenu)->insert(1, *item); !s) return s;
  if (auto s = menus.install_app_menu(std::move(*app_menu)); !s) return s;
  // The handler owns show_main but holds events by reference, so the sink must outlive the
  // handler.
  menus.on_app_menu_event(
      [show_main = std::move(show_main), &events](const std::string& id) { on_app_menu_event(id, show_main, events); });
  return ok();
}

void on_app_menu_event(const std::string& id, const ShowMain& show_main, framework::EventSink& events) {
  if (id != kAppMenuItemId) return;
  on_update_chosen(show_main, events);
}

}  // namespace rdz::update_menu
