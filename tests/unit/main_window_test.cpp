/*
 * Tests how the main window's place is chosen, stored and brought back. `place` is checked as
 * plain arithmetic on rectangles, and `parse` and `to_json` as the two ends of the saved file. The
 * fixture then drives a fake window: `hook_events` reacts to closing and focus, `remember` writes
 * main-window.json, and `restore` reads it and applies the result to the window. The file in the
 * fixture's directory is the state that ties these calls together.
 */
#include "main_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/fake/fake_platform.h"

namespace {

using namespace rdz;
using main_window::Saved;
using platform::Rect;

TEST(MainWindowPlace, Table) {
  // Starts at y 25, so a mistake that ignores the area's origin shows up: the default height 820
  // is centred at 25 + (875 - 820) / 2 = 52.5.
  const Rect laptop{0, 25, 1440, 875};
  const Rect small{0, 0, 1024, 700};
  const Rect tiny{0, 0, 800, 600};
  const Rect right{1440, 0, 1920, 1080};
  // clang-format off
  struct Case {
    // A saved place, if any, is fitted to the areas. The size is first brought between 960 by 640
    // and the area's own size, then the position is moved inside. In the overhanging case, x
    // becomes 1440 - 1000 = 440 and y becomes 25 + 875 - 700 = 200. `reference` is used when
    // nothing is saved or no area overlaps. In the tie, both areas hold 500 by 700 of the window,
    // and the later one wins.
    const char* name;
    std::optional<Saved> record;
    std::vector<Rect> areas;
    Rect reference;
    Saved expected;
  } cases[] = {
      {"first start centres the default size", std::nullopt, {laptop}, laptop, {80, 52.5, 1280, 820}},
      {"first start on a small area takes it whole", std::nullopt, {small}, small, {0, 0, 1024, 700}},
      {"a small saved window grows to the smallest size", Saved{100, 100, 500, 300}, {laptop}, laptop,
       {100, 100, 960, 640}},
      {"on a tiny area the smallest size is the area", Saved{10, 10, 500, 300}, {tiny}, tiny, {0, 0, 800, 600}},
      {"a window on a vanished display is centred on the reference", Saved{-5000, 0, 1000, 700}, {laptop},
       laptop, {220, 112.5, 1000, 700}},
      {"a window hanging off the edge is pushed inside", Saved{1000, 500, 1000, 700}, {laptop}, laptop,
       {440, 200, 1000, 700}},
      {"the display overlapped more wins", Saved{1300, 100, 1000, 700}, {laptop, right}, laptop,
       {1440, 100, 1000, 700}},
      {"equal overlaps go to the later display", Saved{940, 100, 1000, 700}, {{0, 0, 1440, 900}, right},
       laptop, {1440, 100, 1000, 700}},
  };
  for (const auto& c : cases) EXPECT_EQ(main_window::place(c.record, c.areas, c.reference), c.expected) << c.name;
}

TEST(MainWindowFile, ReadsObjectsAndArraysAndRefusesEverythingElse) {
  EXPECT_EQ(main_window::parse(R"({"x":10,"y":20,"width":1000,"height":700})"), (Saved{10, 20, 1000, 700}));
  // Keys may come in any order, unknown ones are ignored, and any JSON number form will do: 1e2
  // reads as 100.
  EXPECT_EQ(main_window::parse(R"({"height":7.5,"extra":true,"width":1,"y":-2,"x":1e2})"), (Saved{100, -2, 1, 7.5}));
  EXPECT_EQ(main_window::parse("[10, 20, 1000, 700]"), (Saved{10, 20, 1000, 700}));
  // Each of these yields no value at all, never a partly filled one. A repeated key is refused
  // even when both values agree, and 1e999 is refused because it does not fit a double.
  for (const char* bad : {R"({"x":1,"y":2,"width":3})", R"({"x":1,"x":1,"y":2,"width":3,"height":4})",
                          "[1,2,3]", "[1,2,3,4,5]", R"({"x":"1","y":2,"width":3,"height":4})",
                          R"({"x":1,"y":2,"width":3,"height":4} trailing)", "not json", "", "null",
                          R"({"x":1e999,"y":2,"width":3,"height":4})"})
    EXPECT_FALSE(main_window::parse(bad).has_value()) << bad;
}

TEST(MainWindowFile, WritesKeysInOrderWithDecimalPoints) {
  // Whole numbers are written with ".0", and the keys keep a fixed order, so the file's text is
  // fully predictable.
  EXPECT_EQ(main_window::to_json({80, 52.5, 1280, 820}),
            "{\n  \"x\": 80.0,\n  \"y\": 52.5,\n  \"width\": 1280.0,\n  \"height\": 820.0\n}");
  // Values with no exact binary form must survive writing and reading unchanged, since the
  // comparison allows no tolerance.
  auto round = main_window::parse(main_window::to_json({-0.1, 1e-3, 1234.5678, 3}));
  EXPECT_EQ(round, (Saved{-0.1, 1e-3, 1234.5678, 3}));
}

class MainWindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("rdz-main-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::WindowOptions options;
    options.label = "main";
    // This size turns up again in the saved places expected below, wherever a test does not resize
    // the window.
    options.size = {1280, 820};
    // clang-format on
    auto made = fake.create_window(options);
    window = std::move(*made);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Broadcasts are recorded by bare name and targeted events as "label:name", so an expected
  // "main-hidden" also proves that the event went to every window.
  struct Recorder : framework::EventSink {
    std::vector<std::string> events;
    void emit(const std::string& e, const nlohmann::json&) override { events.push_back(e); }
    void emit_to(const std::string& l, const std::string& e, const nlohmann::json&) override {
      events.push_back(l + ":" + e);
    }
  };

  platform::fake::FakePlatform fake;
  std::unique_ptr<platform::Window> window;
  std::filesystem::path dir;
  Recorder events;
};

TEST_F(MainWindowEvents, ClosingHidesSavesAndTellsEveryWindow) {
  auto& w = static_cast<platform::fake::FakeWindow&>(*window);
  main_window::hook_events(w, events, dir.string());
  (void)w.show();
  (void)w.set_position({30, 40});
  // `deliver` returns whether a handler prevented the default action. Here it must, because the
  // window is to be hidden and not destroyed.
  EXPECT_TRUE(w.deliver(platform::WindowEvent::Kind::close_requested)) << "the close is prevented";
  EXPECT_FALSE(w.visible);
  EXPECT_EQ(events.events, (std::vector<std::string>{"main-hidden"}));
  std::ifstream in(dir / "main-window.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(main_window::parse(text), (Saved{30, 40, 1280, 820}));
  // A focus-in the hidden window still gets (the close key's grab ending) is no gain.
  w.deliver(platform::WindowEvent::Kind::focused);
  EXPECT_EQ(events.events, (std::vector<std::string>{"main-hidden"}));
  (void)w.show();
  w.deliver(platform::WindowEvent::Kind::focused);
  w.deliver(platform::WindowEvent::Kind::focused);
  // Each focus on a visible window is announced, repeated ones included.
  EXPECT_EQ(events.events, (std::vector<std::string>{"main-hidden", "main-shown", "main-shown"}));
}

TEST_F(MainWindowEvents, AMinimizedWindowKeepsTheLastNormalPlace) {
  auto& w = static_cast<platform::fake::FakeWindow&>(*window);
  (void)w.set_position({30, 40});
  main_window::remember(w, dir.string());
  // The far-off position imitates where a minimized window may be reported. The second `remember`
  // has to leave the first record in place, or the next start would look for the window off
  // screen.
  w.set_minimized(true);
  (void)w.set_position({-32000, -32000});
  main_window::remember(w, dir.string());
  std::ifstream in(dir / "main-window.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(main_window::parse(text), (Saved{30, 40, 1280, 820}));
}

TEST_F(MainWindowEvents, AFullscreenWindowKeepsTheLastNormalPlace) {
  auto& w = static_cast<platform::fake::FakeWindow&>(*window);
  main_window::hook_events(w, events, dir.string());
  // Reads the file afresh on each call. A missing file gives an empty text, which parses to no
  // value, so the comparisons fail instead of passing by accident.
  auto saved = [&] {
    std::ifstream in(dir / "main-window.json");
    return main_window::parse(std::string((std::istreambuf_iterator<char>(in)), {}));
  };
  (void)w.set_position({30, 40});
  main_window::remember(w, dir.string());
  w.set_fullscreen(true);
  (void)w.set_position({0, 0});
  (void)w.set_size({1440, 900});
  main_window::remember(w, dir.string());
  EXPECT_EQ(saved(), (Saved{30, 40, 1280, 820})) << "an exit request while fullscreen";
  (void)w.show();
  // Closing takes a different path to the same file, so the fullscreen check has to hold there as
  // well, without stopping the hide.
  w.deliver(platform::WindowEvent::Kind::close_requested);
  EXPECT_EQ(saved(), (Saved{30, 40, 1280, 820})) << "a close while fullscreen";
  EXPECT_EQ(events.events, (std::vector<std::string>{"main-hidden"})) << "the close still hides";
  // Saving must resume once the window is normal again, so the new place replaces the old one.
  w.set_fullscreen(false);
  (void)w.set_position({50, 60});
  (void)w.set_size({1000, 700});
  main_window::remember(w, dir.string());
  EXPECT_EQ(saved(), (Saved{50, 60, 1000, 700}));
}

TEST_F(MainWindowEvents, AWindowStateThatCannotBeReadSavesNothingAndSaysWhy) {
  auto& w = static_cast<platform::fake::FakeWindow&>(*window);
  for (const char* op : {"is_minimized", "is_fullscreen"}) {
    w.fail(op, "no answer from the window manager");
    ::testing::internal::CaptureStderr();
    main_window::remember(w, dir.string());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "main window: saving its place failed: no answer from the window manager\n")
        << op;
    // The directory starts empty, so the absence of the file shows that nothing was written, not
    // even a default.
    EXPECT_FALSE(std::filesystem::exists(dir / "main-window.json")) << op;
    // Without this the first failure would still be in force while the second operation is tested.
    w.heal(op);
  }
}

TEST_F(MainWindowEvents, RestoreUsesTheFileAndClampsToTheDisplay) {
  auto& w = static_cast<platform::fake::FakeWindow&>(*window);
  // The work area is smaller than the monitor and the scale is 2. The results below match the work
  // area in logical units, not the 2880 by 1800 pixels.
  fake.set_monitors({platform::Monitor{"A", {0, 0, 1440, 900}, {0, 25, 1440, 875}, 2, 2880, 1800}});
  main_window::restore(w, fake, dir.string());
  EXPECT_EQ(*w.position(), (platform::Point{80, 52.5}));
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before `restore` reads it.
  std::ofstream(dir / "main-window.json") << "[100, 100, 500, 300]";
  main_window::restore(w, fake, dir.string());
  EXPECT_EQ(*w.position(), (platform::Point{100, 100}));
  // The saved 500 by 300 grows to the smallest size, and at (100, 100) that still fits inside the
  // work area.
  EXPECT_EQ(*w.size(), (platform::Size{960, 640}));
  // The file still asks for (100, 100). The window staying at (1, 1) shows that the size is
  // applied first and that its failure stops the move.
  w.fail("set_size", "no");
  (void)w.set_position({1, 1});
  main_window::restore(w, fake, dir.string());
  EXPECT_EQ(*w.position(), (platform::Point{1, 1})) << "a failed resize leaves the position alone";
}

}  // namespace
