#pragma once
// Desktop notifications for pages: "notification|notify" and the permission
// queries, served through the router. On Linux there is no per-program
// permission: notifications are allowed exactly when a notification server
// answers on the session bus.

#include <string>
#include <string_view>

#include "framework/bridge.h"
#include "platform/notifications.h"

namespace rdz::framework {

// Text made safe for a server that reads the body as markup: &, < and >
// become entities, so another person's text cannot add tags or links.
std::string escape_markup(std::string_view text);

class Notifications {
 public:
  Notifications(platform::NotificationServer& server, std::string app_name)
      : server_(server), app_name_(std::move(app_name)) {}

  // Serves "notification|is_permission_granted" (bool),
  // "notification|request_permission" and "notification|permission_state"
  // ("granted" or "denied") and "notification|notify" {title, body}.
  void add_to(Router& router);

 private:
  void notify(Request& request);

  platform::NotificationServer& server_;
  std::string app_name_;
};

}  // namespace rdz::framework
