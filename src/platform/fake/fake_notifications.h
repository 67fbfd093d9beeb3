#pragma once
// A scriptable notification server. Answers are posted to the fake main
// loop, so tests see them only after drain().

#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/notifications.h"

namespace rdz::platform::fake {

class FakeNotificationServer : public NotificationServer {
 public:
  struct Shown {
    std::string app_name;
    std::string summary;
    std::string body;
  };

  explicit FakeNotificationServer(Platform& platform) : platform_(platform) {}

  void capabilities(Capabilities done) override;
  void show(const std::string& app_name, const std::string& summary, const std::string& body,
            NotificationServer::Shown done) override;
  void on_default_action(Activated activated) override { activated_ = std::move(activated); }

  // Test controls: no server on the bus (set to an error text), a server
  // that refuses notifications, and what it advertises.
  std::optional<std::string> unreachable;
  std::optional<std::string> refuse;
  std::vector<std::string> caps{"body", "body-markup"};
  std::vector<Shown> shown;

 private:
  Platform& platform_;
  Activated activated_;
};

}  // namespace rdz::platform::fake
