#include "framework/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/fake/fake_platform.h"

namespace {

using namespace rdz;
using namespace rdz::framework;

std::string temp_socket() {
  return "/tmp/rdz-instance-test-" + std::to_string(::getpid()) + "-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

TEST(SingleInstance, ALaterLaunchHandsItsLinksToTheRunningCopy) {
  platform::fake::FakePlatform platform;
  auto path = temp_socket();
  EXPECT_FALSE(SingleInstance::forward(path, {})) << "nobody runs yet";
  std::vector<std::vector<std::string>> heard;
  auto running = SingleInstance::listen(path, platform, [&](auto links) { heard.push_back(links); });
  ASSERT_TRUE(running.ok()) << running.error();
  EXPECT_TRUE(SingleInstance::forward(path, {"rarederuza://room/1", "rarederuza://x?y=\"z\""}));
  EXPECT_TRUE(SingleInstance::forward(path, {}));
  for (int i = 0; i < 100 && heard.size() < 2; ++i) {
    platform.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], (std::vector<std::string>{"rarederuza://room/1", "rarederuza://x?y=\"z\""}));
  EXPECT_TRUE(heard[1].empty());
}

TEST(SingleInstance, AStaleSocketFromACrashDoesNotBlockStarting) {
  platform::fake::FakePlatform platform;
  auto path = temp_socket();
  {
    auto first = SingleInstance::listen(path, platform, [](auto) {});
    ASSERT_TRUE(first.ok());
  }
  // A file left behind with nobody listening.
  FILE* f = std::fopen(path.c_str(), "w");
  std::fclose(f);
  EXPECT_FALSE(SingleInstance::forward(path, {}));
  auto second = SingleInstance::listen(path, platform, [](auto) {});
  EXPECT_TRUE(second.ok());
}

}  // namespace
