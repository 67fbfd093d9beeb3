#pragma once
// An app built on the fake platform from the product's own configuration,
// with its events and a router that takes the pages' messages: what a
// module's commands are added to under test.

#include <gtest/gtest.h>

#include <memory>

#include "framework/app.h"
#include "framework/bridge.h"
#include "framework/config.h"
#include "framework/config_data.h"
#include "platform/fake/fake_platform.h"

namespace rdz::framework {
const StoredTable& fixture_files();
}

namespace app_test {

using namespace rdz;
using namespace rdz::framework;

struct AppWorld {
  platform::fake::FakePlatform platform;
  std::unique_ptr<App> app;
  std::unique_ptr<Events> events;
  std::unique_ptr<Router> router;

  AppWorld() {
    Settings s;
    s.identifier = "app.example.test";
    s.build_env = "test";
    auto config = parse_config(config_data::app_json, config_data::permissions_json, s);
    app = std::make_unique<App>(platform, std::move(*config), fixture_files());
    EXPECT_TRUE(
        app->build("/tmp/unused", init_script_for, [this](platform::PageMessage m) { router->handle(std::move(m)); })
            .ok());
    events = std::make_unique<Events>(*app);
    router = std::make_unique<Router>(*app, *events, [](Request&) { return false; });
  }
};

}  // namespace app_test
