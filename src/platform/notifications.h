#pragma once
// The desktop's notification server (org.freedesktop.Notifications on the
// session bus). Calls never block: every answer arrives later on the main
// loop, exactly once.

#include <functional>
#include <string>
#include <vector>

#include "base/result.h"

namespace rdz::platform {

class NotificationServer {
 public:
  using Capabilities = std::function<void(Result<std::vector<std::string>>)>;
  using Shown = std::function<void(Status)>;
  using Activated = std::function<void()>;

  virtual ~NotificationServer() = default;

  // What the server says it can do ("body", "body-markup", ...); an error
  // when no server answers on the session bus.
  virtual void capabilities(Capabilities done) = 0;
  // Hands one notification over. The summary is plain text; the body is
  // passed as it stands, so a caller decides about the server's markup.
  // Every notification offers the server's "default" action (a click on
  // its body, where the server supports actions).
  virtual void show(const std::string& app_name, const std::string& summary, const std::string& body, Shown done) = 0;
  // Called on the main loop when the default action of a notification this
  // server showed is invoked; notifications of other programs never call it.
  virtual void on_default_action(Activated activated) = 0;
};

}  // namespace rdz::platform
