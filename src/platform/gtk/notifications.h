#pragma once
// The desktop form of the notification server: org.freedesktop.Notifications
// on the session bus, over GDBus.

#include <memory>

#include "platform/notifications.h"

namespace rdz::platform::gtk {

std::unique_ptr<NotificationServer> make_notification_server();

}  // namespace rdz::platform::gtk
