#pragma once
// The program's shared native state: the application, its events and the
// states that several modules and commands share. Owned by `run`, passed by
// reference; lives as long as the event loop.

#include <functional>

#include "framework/app.h"
#include "framework/bridge.h"
#include "oauth/oauth.h"
#include "platform/platform.h"

namespace rdz {

struct Shell {
  Shell(framework::App& app, framework::Events& events) : app(app), platform(app.platform()), events(events) {}

  framework::App& app;
  platform::Platform& platform;
  framework::Events& events;

  // Asks the program to exit with this code. The exit-requested hook decides
  // whether it goes ahead (it may hold it back, as the two-phase quit does).
  std::function<void(int code)> request_exit = [this](int code) { platform.quit(code); };

  // The sign-in listener's state. Its destructor waits for the listener's
  // threads, so the shell must go before the events and the platform they
  // post to, as it does when made after them.
  oauth::OAuthState oauth;
};

// Brings the main window to the front: show, unminimize, focus.
Status show_main_and_focus(Shell& shell);

}  // namespace rdz
