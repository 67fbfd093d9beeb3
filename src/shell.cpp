/*
 * Handles exit requests, brings the main window forward and runs the start-up steps. Exit requests
 * meet in request_exit, where the quit state decides between holding back and stopping the
 * platform's loop.
 */
#include "shell.h"

#include "main_window.h"
#include "overlay/commands.h"
#include "overlay/cursor_poll.h"
#include "tray/shell_host.h"

namespace rdz {

void Shell::request_exit(int code) {
  // Kept because a held-back quit asks again with the stored code: request_exit(3) is held back
  // while the page signs off, then returns as request_exit(3), finds the phase ready and quits
  // with 3.
  exit_code = code;
  if (auto* main = app.window("main")) main_window::remember(*main, data_dir);
  if (!quit.on_exit_requested()) platform.quit(exit_code);
}

Status show_main_and_focus(Shell& shell) {
  auto* main = shell.app.window("main");
  if (!main) return err("main window is missing");
  if (auto s = main->show(); !s) return s;
  (void)main->unminimize();
  if (auto s = main->focus(); !s) return s;
  return ok();
}

Status on_setup(Shell& shell) {
  // Without a main window this part is skipped and start-up goes on.
  if (auto* main = shell.app.window("main")) {
    main_window::hook_events(*main, shell.events, shell.data_dir);
    main_window::restore(*main, shell.platform, shell.data_dir);
    (void)main->show();
  }
  tray::hook_panel_window(shell);
  // Then, in this order: the overlay, the application menu, the tray; then
  // the presence observers and the overlay's cursor poll.
  if (auto s = overlay::setup(shell.overlay); !s) return s;
  auto show_main = [&shell] { return show_main_and_focus(shell); };
  if (auto s = update_menu::setup_app_menu(shell.update_menu, shell.menus, show_main, shell.events); !s) return s;
  if (auto s = tray::setup(tray::host_for(shell)); !s) return s;
  presence::start(shell.presence, shell.session_signals);
  overlay::start_cursor_poll(shell.overlay);
  return ok();
}

}  // namespace rdz
