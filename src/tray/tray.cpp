/*
 * Builds the tray icon with its menu and answers its events. Menu choices go to the host's
 * callbacks by item id, and a left click goes to the panel. Later changes look the icon up by
 * kTrayId, so they depend on setup having built it under that id.
 */
#include "tray/tray.h"

#include <memory>
#include <utility>
#include <vector>

#include "tray/icon.h"

namespace rdz::tray {

Status setup(const Host& host) {
  // The items and the image are made before the icon, so a failure among them returns with no icon
  // built.
  auto open = host.menus.create_item(kOpenId, kOpenTitle, true);
  if (!open) return err(open.error());
  auto update = update_menu::new_item(host.update_menu, host.menus, update_menu::kTrayItemId);
  if (!update) return err(update.error());
  auto quit = host.menus.create_item(kQuitId, kQuitTitle, true);
  if (!quit) return err(quit.error());
  auto icon = host.trays.decode_png(kIconPng);
  if (!icon) return err(icon.error());

  platform::TrayOptions options;
  options.id = kTrayId;
  options.icon = std::move(*icon);
  options.icon_as_template = true;
  options.tooltip = kTooltip;
  options.menu_on_left_click = false;
  options.menu = {*open, *update, *quit};
  // on_setup passes a temporary Host, so both hooks keep a copy; a captured reference would dangle
  // once setup returns.
  options.on_menu_event = [host](const std::string& id) { on_tray_menu_event(host, id); };
  options.on_icon_event = [host](const platform::TrayEvent& e) { on_tray_icon_event(host, e); };
  auto built = host.trays.build(std::move(options));
  if (!built) return err(built.error());
  return ok();
}

void on_tray_menu_event(const Host& host, const std::string& id) {
  if (id == update_menu::kTrayItemId) {
    update_menu::on_update_chosen(host.show_main, host.events);
  } else if (id == kOpenId) {
    (void)host.show_main();
  } else if (id == kQuitId) {
    host.request_exit(0);
  }
}

void on_tray_icon_event(const Host& host, const platform::TrayEvent& event) {
  using E = platform::TrayEvent;
  // Acting on the release alone keeps the press of the same click from toggling the panel as well.
  if (event.kind != E::Kind::click || event.button != E::Button::left || event.state != E::State::released) return;
  // toggle_panel needs a non-const host. The copy still shares the close state through its
  // reference.
  PanelHost panel = host.panel;
  toggle_panel(panel, event.rect);
}

Status set_tray_title(const Host& host, const std::string& title) {
  platform::TrayIcon* icon = host.trays.find(kTrayId);
  if (!icon) return err(kTrayMissing);
  return icon->set_title(title);
}

void tray_signed_out(const Host& host) {
  // A missing icon skips only the look; the panel and the overlay are still hidden below.
  if (platform::TrayIcon* icon = host.trays.find(kTrayId)) {
    (void)icon->set_title("");
    (void)icon->set_tooltip(kTooltip);
    if (auto image = host.trays.decode_png(kIconPng)) {
      (void)icon->set_icon(*image);
      (void)icon->set_icon_as_template(true);
    }
  }
  PanelHost panel = host.panel;
  (void)hide(panel, "signed out");
  // Calling an empty std::function throws, so a host without this callback skips the step.
  if (host.hide_overlay) (void)host.hide_overlay();
}

}  // namespace rdz::tray
