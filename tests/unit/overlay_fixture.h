/*
 * Gives each test its own window, display, event list and directory, so nothing carries over from
 * one test to the next. SetUp stops short of creating the overlay: a test calls start() first, and
 * only then may it use layout() or inner(). Calls then go through the real overlay code to the
 * fake window, and the results are read back from the window, the platform's log, the recorded
 * events or the layout file.
 */
#pragma once
// A small world for the overlay's tests: the fake platform with one overlay
// window, displays of our choosing, an event recorder and a data directory
// of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/events.h"
#include "overlay/commands.h"
#include "overlay/cursor_poll.h"
#include "overlay/overlay.h"
#include "platform/fake/fake_platform.h"

namespace overlay_test {

using namespace rdz;
using namespace rdz::overlay;
using platform::fake::FakePlatform;
using platform::fake::FakeWindow;
using std::chrono::milliseconds;

struct Sent {
  std::string target;  // "*" for every window
  std::string event;
  nlohmann::json payload;
};

// Keeps events in the order they were sent, both those for every window and those for one.
class Recorder : public framework::EventSink {
 public:
  void emit(const std::string& event, const nlohmann::json& payload) override { sent.push_back({"*", event, payload}); }
  void emit_to(const std::string& label, const std::string& event, const nlohmann::json& payload) override {
    sent.push_back({label, event, payload});
  }
  std::vector<Sent> named(const std::string& event) const {
    std::vector<Sent> out;
    for (const auto& s : sent)
      if (s.event == event) out.push_back(s);
    return out;
  }
  std::vector<Sent> sent;
};

// The display of the examples: 1512 × 982 points at scale 2, with a menu bar
// and a dock taking part of the work area.
inline platform::Monitor laptop(std::string model = "Built-in Retina Display") {
  return platform::Monitor{std::move(model), {0, 0, 1512, 982}, {0, 25, 1512, 890}, 2, 3024, 1964};
}

// The default left of 1512 is the laptop's right edge, so the two displays touch without
// overlapping; -2560 would put it flush on the other side. At scale 1 its points and pixels are
// equal.
inline platform::Monitor external(double left = 1512, std::string model = "DELL U2720Q") {
  return platform::Monitor{std::move(model), {left, 0, 2560, 1440}, {left, 0, 2560, 1440}, 1, 2560, 1440};
}

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, closed at the end of the statement, so the text can be read back at
  // once.
  std::ofstream(path, std::ios::binary) << text;
}

class OverlayWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart, and the test's name separates
    // tests within one. Removing the directory first clears leftovers of an earlier run with the
    // same id.
    dir = std::filesystem::temp_directory_path() / ("rdz-overlay-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform.set_monitors({laptop()});
    make_window();
  }
  void TearDown() override {
    // The overlay goes before the directory it was given.
    overlay.reset();
    std::filesystem::remove_all(dir);
  }

  void make_window() {
    platform::WindowOptions options;
    options.label = "overlay";
    options.size = {380, 190};
    options.focused = false;
    auto made = platform.create_window(options);
    ASSERT_TRUE(made.ok());
    // On a restart this assignment destroys the old window. The raw pointer is looked up
    // afterwards, so it refers to the new one.
    window_owner = std::move(*made);
    window = platform.window("overlay");
  }

  // A fresh overlay handle over a fresh state, as at a program start; the
  // window and the files stay.
  Overlay& start(bool run_setup = true) {
    // The old overlay must go before the state it was built on is replaced.
    overlay.reset();
    state = std::make_unique<OverlayState>();
    // The host asks for the window through a function, so it gets whichever window is the current
    // one at the time of the call.
    overlay =
        std::make_unique<Overlay>(*state, Host{platform, [this] { return window_owner.get(); }, events, dir.string()});
    if (run_setup) {
      auto done = setup(*overlay);
      // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
      // return the overlay.
      EXPECT_TRUE(done.ok()) << (done.ok() ? "" : done.error());
    }
    return *overlay;
  }

  // A restart: the old window goes, a new one is created where the window
  // system puts it.
  Overlay& restart(platform::Point created_at = {}) {
    overlay.reset();
    make_window();
    (void)window->set_position(created_at);
    // Leaves the creation and the move above out of the counts, so a test sees only what the start
    // itself does.
    platform.log.clear();
    return start();
  }

  // The rectangles come last here, unlike in overlay_layout, so that most calls can leave them
  // out.
  Result<CornerReply> layout(double w, double h, bool visible = true, std::optional<std::string> style = std::nullopt,
                             std::vector<HitRect> rects = {}) {
    return overlay_layout(*overlay, w, h, std::move(rects), visible, style);
  }

  std::string corner(const Result<CornerReply>& reply) {
    EXPECT_TRUE(reply.ok()) << (reply.ok() ? "" : reply.error());
    // An error gives an empty string, so the caller's comparison fails too instead of reading a
    // missing reply.
    return reply.ok() ? std::string(corner_text(reply->corner)) : "";
  }

  // Reads both results unchecked, so position and size must not be set to fail when this is
  // called.
  Rect window_rect() {
    auto p = window->position();
    auto s = window->size();
    return {p->x, p->y, s->width, s->height};
  }

  // A copy of the moment; changes made later need a new call.
  OverlayState inner() const { return *state; }

  std::filesystem::path layout_file() const { return dir / "overlay-layout.json"; }
  // Throws when the file is missing or is not JSON.
  nlohmann::json layout_json() const { return nlohmann::json::parse(read_file(layout_file())); }

  // Matches whole log entries, so "position" does not count "set_position".
  int count(const std::string& op) const {
    return static_cast<int>(std::count(platform.log.begin(), platform.log.end(), "overlay:" + op));
  }

  FakePlatform platform;
  Recorder events;
  std::filesystem::path dir;
  std::unique_ptr<platform::Window> window_owner;
  FakeWindow* window = nullptr;
  std::unique_ptr<OverlayState> state;
  std::unique_ptr<Overlay> overlay;
};

}  // namespace overlay_test
