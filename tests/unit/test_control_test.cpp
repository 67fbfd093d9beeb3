/*
 * Drives a whole App through its control socket, with a real Unix socket on one side and the fake
 * platform on the other. The client writes one JSON request per line, a reader passes it on, and
 * the request runs only when the test drains the platform's main loop. So each test sends, drains
 * until something ran, and only then reads the answer; reading first would just wait out the
 * receive timeout.
 */
#include "framework/test_control.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "framework/config_data.h"
#include "platform/fake/fake_platform.h"

namespace rdz::framework {
const StoredTable& fixture_files();
}

namespace {

using namespace rdz;
using namespace rdz::framework;
using namespace std::chrono_literals;
using nlohmann::json;

struct TestControlTest : ::testing::Test {
  platform::fake::FakePlatform platform;
  std::unique_ptr<App> app;
  // The process id keeps test processes that run at the same time off each other's socket.
  std::string path =
      (std::filesystem::temp_directory_path() / ("rdz-control-" + std::to_string(::getpid()) + ".sock")).string();

  void SetUp() override {
    Settings settings;
    settings.identifier = "app.example.test";
    settings.build_env = "test";
    auto config = parse_config(config_data::app_json, config_data::permissions_json, settings);
    ASSERT_TRUE(config.ok());
    app = std::make_unique<App>(platform, std::move(*config), fixture_files());
    ASSERT_TRUE(app->build("/tmp/unused", nullptr, [](platform::PageMessage) {}).ok());
  }
  void TearDown() override { std::filesystem::remove(path); }

  int connect_client() {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Each recv gives up after two seconds, so a missing answer fails the test instead of hanging
    // it.
    timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return fd;
  }

  static void send_line(int fd, const json& request) {
    std::string line = request.dump() + "\n";
    ASSERT_EQ(::send(fd, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
  }

  // Runs the main loop until the reader has handed a request over.
  void drain_until_ran() {
    // 200 tries with 5 ms between them give the reader about a second to hand the request over.
    for (int i = 0; i < 200; ++i) {
      if (platform.drain() > 0) return;
      std::this_thread::sleep_for(5ms);
    }
    FAIL() << "no request reached the main loop";
  }

  static json read_answer(int fd) {
    std::string text;
    char c;
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n') text += c;
    // With exceptions off, text cut short by a timeout or a closed socket parses to a discarded
    // value, not a throw.
    return json::parse(text, nullptr, false);
  }
};

TEST_F(TestControlTest, AnswersOnTheMainLoopAndStopsWithARequestInFlight) {
  auto control = TestControl::start(*app, path);
  ASSERT_TRUE(control.ok()) << control.error();
  int client = connect_client();
  send_line(client, {{"op", "show"}, {"window", "overlay"}});
  drain_until_ran();
  EXPECT_EQ(read_answer(client), (json{{"ok", true}, {"value", nullptr}}));
  EXPECT_TRUE(platform.window("overlay")->visible);

  // One request waits for the main loop, half of another is still arriving.
  send_line(client, {{"op", "windows"}});
  // The pause lets the reader take the complete line first; only a request already handed over can
  // be answered after the reset.
  std::this_thread::sleep_for(20ms);
  ASSERT_EQ(::send(client, "{\"op\":", 6, MSG_NOSIGNAL), 6);
  control->reset();
  // The reader is gone; the request it handed over is still answered.
  platform.drain();
  auto listed = read_answer(client);
  ASSERT_TRUE(listed.value("ok", false)) << listed.dump();
  EXPECT_EQ(listed["value"].size(), 3u);
  ::close(client);
}

TEST_F(TestControlTest, TellsWhenEachStartUpStepEnded) {
  auto control = TestControl::start(*app, path, {{"context", 1000.5}, {"windows", 1120.25}});
  ASSERT_TRUE(control.ok()) << control.error();
  int client = connect_client();
  send_line(client, {{"op", "marks"}});
  drain_until_ran();
  EXPECT_EQ(read_answer(client), (json{{"ok", true}, {"value", {{"context", 1000.5}, {"windows", 1120.25}}}}));
  ::close(client);
}

}  // namespace
