#pragma once
// The program's shared native state: the application, its events, the
// desktop's services and the states that several modules and commands share.
// Owned by the Program (program.h), passed by reference; lives as long as the
// event loop. Everything here belongs to the main loop's thread.

#include <functional>
#include <memory>

#include "framework/app.h"
#include "framework/bridge.h"
#include "framework/paths.h"
#include "oauth/oauth.h"
#include "overlay/overlay.h"
#include "platform/desktop.h"
#include "platform/platform.h"
#include "presence.h"
#include "quit.h"
#include "secure_store.h"
#include "tray/panel.h"
#include "update_menu.h"

namespace rdz {

struct Shell {
  Shell(framework::App& app, framework::Events& events, platform::Desktop& desktop)
      : app(app),
        platform(app.platform()),
        events(events),
        secrets(*desktop.secrets),
        session_signals(*desktop.session_signals),
        idle_clock(*desktop.idle_clock),
        menus(*desktop.menus),
        trays(*desktop.trays) {}

  framework::App& app;
  platform::Platform& platform;
  framework::Events& events;

  // Operating-system services, made with the platform for the life of the program.
  platform::SecretStore& secrets;
  platform::SessionSignals& session_signals;
  platform::IdleClock& idle_clock;
  platform::Menus& menus;
  platform::Trays& trays;

  // Asks the program to exit with this code. Every request saves the main
  // window's place; the two-phase quit decides whether it goes ahead.
  void request_exit(int code);

  // The per-user data directory; empty when it cannot be determined.
  std::string data_dir = [this] {
    auto dir = framework::data_dir(app.config().identifier);
    return dir ? *dir : std::string();
  }();

  quit::Quit quit{platform, events, [this] { request_exit(exit_code); }};
  int exit_code = 0;

  update_menu::UpdateMenu update_menu;
  // The drop-down panel's pending close, shared by its hooks and commands.
  tray::PanelBlur panel_blur;
  presence::Presence presence{events};
  // The keychain: the application identifier is the service of every item.
  secure_store::Keychain keychain() const { return {secrets, app.config().identifier}; }
  // The keys pages may keep there: the backend session's two.
  std::vector<std::string> session_keys = secure_store::session_keys(framework::build_settings().backend_url);

  // The overlay's shared state, and its handle on the application: the
  // window labelled "overlay", the events and the data directory.
  overlay::OverlayState overlay_state;
  overlay::Overlay overlay{overlay_state,
                           overlay::Host{platform, [this] { return app.window("overlay"); }, events,
                                         data_dir.empty() ? std::nullopt : std::optional<std::string>(data_dir)}};

  // The sign-in listener's state. Its destructor waits for the listener's
  // threads, so the shell must go before the events and the platform they
  // post to, as it does when made after them.
  oauth::OAuthState oauth;
};

// Called once the event loop runs: the main window restored and shown, then
// the overlay, the application menu and the tray, then the presence
// observers and the overlay's cursor poll. The first failing step ends it.
Status on_setup(Shell& shell);

// Brings the main window to the front: show, unminimize, focus.
Status show_main_and_focus(Shell& shell);

}  // namespace rdz
