#pragma once
// The fake desktop for the unit tests: every service of platform::Desktop as
// its scriptable fake. `desktop` owns them and is handed to the program; the
// references stay valid for as long as whoever took it keeps it.

#include "platform/desktop.h"
#include "platform/fake/fake_global_keys.h"
#include "platform/fake/fake_notifications.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_services.h"
#include "platform/fake/fake_tray.h"

namespace rdz::platform::fake {

struct FakeDesktop {
  Desktop desktop;
  FakePlatform& platform;
  FakeSecretStore& secrets;
  FakeSessionSignals& session_signals;
  FakeIdleClock& idle_clock;
  FakeMenus& menus;
  FakeTrays& trays;
  FakeNotificationServer& notifications;
  FakeGlobalKeys& global_keys;
};

FakeDesktop make_desktop();

}  // namespace rdz::platform::fake
