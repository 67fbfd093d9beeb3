#include "shell.h"

namespace rdz {

Status show_main_and_focus(Shell& shell) {
  auto* main = shell.app.window("main");
  if (!main) return err("main window is missing");
  if (auto s = main->show(); !s) return s;
  (void)main->unminimize();
  if (auto s = main->focus(); !s) return s;
  return ok();
}

}  // namespace rdz
