#pragma once
// Everything the operating system offers the program, made together by one
// backend: gtk/make_desktop() for the real desktop, fake/make_desktop() for
// the unit tests. The program is built from either in the same way.

#include <memory>

#include "platform/app_menu.h"
#include "platform/global_keys.h"
#include "platform/idle.h"
#include "platform/notifications.h"
#include "platform/platform.h"
#include "platform/secret_store.h"
#include "platform/session_signals.h"
#include "platform/tray.h"

namespace rdz::platform {

struct Desktop {
  // First, so it goes last: the services answer through its main loop.
  std::unique_ptr<Platform> platform;
  std::unique_ptr<SecretStore> secrets;
  std::unique_ptr<SessionSignals> session_signals;
  std::unique_ptr<IdleClock> idle_clock;
  std::unique_ptr<Menus> menus;
  std::unique_ptr<Trays> trays;
  std::unique_ptr<NotificationServer> notifications;
  std::unique_ptr<GlobalKeys> global_keys;
};

}  // namespace rdz::platform
