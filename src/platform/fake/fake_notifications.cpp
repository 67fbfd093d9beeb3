/*
 * Each call posts a task that reads the test controls when it runs, so a control changed before
 * drain() still decides the answer.
 */
#include "platform/fake/fake_notifications.h"

#include <utility>

namespace rdz::platform::fake {

void FakeNotificationServer::capabilities(Capabilities done) {
  platform_.post_main([this, done = std::move(done)] {
    if (unreachable) done(err(*unreachable));
    else done(caps);
  });
}

void FakeNotificationServer::show(const std::string& app_name, const std::string& summary, const std::string& body,
                                  NotificationServer::Shown done) {
  platform_.post_main([this, app_name, summary, body, done = std::move(done)] {
    // An unreachable server wins over a refusing one; neither records the notification.
    if (unreachable) return done(err(*unreachable));
    if (refuse) return done(err(*refuse));
    shown.push_back({app_name, summary, body});
    done(ok());
  });
}

}  // namespace rdz::platform::fake
