/*
 * Builds the set of fakes and hands it over as one owning desktop plus typed references for the
 * tests to script.
 */
#include "platform/fake/fake_desktop.h"

namespace rdz::platform::fake {

FakeDesktop make_desktop() {
  auto platform = std::make_unique<FakePlatform>();
  auto secrets = std::make_unique<FakeSecretStore>(*platform);
  auto session_signals = std::make_unique<FakeSessionSignals>();
  auto idle_clock = std::make_unique<FakeIdleClock>();
  auto menus = std::make_unique<FakeMenus>();
  auto trays = std::make_unique<FakeTrays>();
  auto notifications = std::make_unique<FakeNotificationServer>(*platform);
  auto global_keys = std::make_unique<FakeGlobalKeys>();
  // The references must be bound before the moves below, which leave the local pointers null.
  // Moving a unique_ptr does not move its object, so the references stay valid afterwards.
  FakeDesktop fake{{},     *platform, *secrets,       *session_signals, *idle_clock,
                   *menus, *trays,    *notifications, *global_keys};
  fake.desktop.platform = std::move(platform);
  fake.desktop.secrets = std::move(secrets);
  fake.desktop.session_signals = std::move(session_signals);
  fake.desktop.idle_clock = std::move(idle_clock);
  fake.desktop.menus = std::move(menus);
  fake.desktop.trays = std::move(trays);
  fake.desktop.notifications = std::move(notifications);
  fake.desktop.global_keys = std::move(global_keys);
  return fake;
}

}  // namespace rdz::platform::fake
