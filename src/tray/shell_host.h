#pragma once
// The tray's handle on the running program's shell.

#include "tray/tray.h"

namespace rdz {
struct Shell;
}

namespace rdz::tray {

Host host_for(Shell& shell);

// Hooks the "panel" window's events and shapes it for the screen; nothing
// when there is no such window.
void hook_panel_window(Shell& shell);

}  // namespace rdz::tray
