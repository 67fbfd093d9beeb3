/*
 * Connects the tray and its panel to the shell. The callbacks look windows up at each call and
 * hold the shell by reference, so the shell must outlive the hooks.
 */
#include "tray/shell_host.h"

#include "overlay/panel.h"
#include "shell.h"
#include "tray/panel_shape.h"

namespace rdz::tray {

Host host_for(Shell& shell) {
  return Host{
      shell.trays,
      shell.menus,
      shell.update_menu,
      shell.events,
      [&shell] { return show_main_and_focus(shell); },
      [&shell](int code) { shell.request_exit(code); },
      [&shell] { return overlay::set_shown(shell.overlay, false); },
      PanelHost{shell.platform, [&shell] { return shell.app.window(kPanelLabel); }, shell.events, shell.panel_blur}};
}

void hook_panel_window(Shell& shell) {
  platform::Window* window = shell.app.window(kPanelLabel);
  if (!window) return;
  PanelHost panel = host_for(shell).panel;
  // The hook owns a copy of the handle, but its blur reference leads to the shell's panel_blur,
  // which the tray's clicks use too.
  window->on_event([panel](platform::WindowEvent& event) mutable { on_panel_window_event(panel, event); });
  (void)apply_panel_shape(panel);
  follow_compositing(panel);
}

}  // namespace rdz::tray
