#include "shell.h"

#include "main_window.h"

namespace rdz {

void Shell::request_exit(int code) {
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

}  // namespace rdz
