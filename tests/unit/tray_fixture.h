/*
 * Gives a tray test one object that owns all the state the tray works on. host() and panel_host()
 * build a new struct on each call, but their callbacks capture this, so the fixture must stay in
 * place and outlive them. The callbacks read the failure flags when they are called, which lets a
 * test flip a flag after setup.
 */
#pragma once
// A tray on the fake platform: a "panel" window, the fake tray and menus, and
// a trail of what the tray did around it (main window, events, exits,
// overlay).

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_services.h"
#include "platform/fake/fake_tray.h"
#include "tray/tray.h"

namespace tray_test {

using namespace rdz;

struct Trail : framework::EventSink {
  std::vector<std::string> steps;
  void emit(const std::string& e, const nlohmann::json&) override { steps.push_back("all:" + e); }
  void emit_to(const std::string& label, const std::string& e, const nlohmann::json&) override {
    steps.push_back(label + ":" + e);
  }
  int count(const std::string& step) const {
    int n = 0;
    for (auto& s : steps) n += s == step;
    return n;
  }
};

struct TrayFixture {
  platform::fake::FakePlatform platform;
  platform::fake::FakeTrays trays;
  platform::fake::FakeMenus menus;
  update_menu::UpdateMenu update_menu;
  tray::PanelBlur blur;
  Trail trail;
  std::unique_ptr<platform::Window> panel_window;
  bool show_main_fails = false;
  bool hide_overlay_fails = false;
  // When false, the window lookup answers null although panel_window still exists.
  bool panel_exists = true;

  TrayFixture() {
    platform.set_monitors({platform::Monitor{"A", {0, 0, 1920, 1080}, {0, 24, 1920, 1056}, 1, 1920, 1080}});
    platform::WindowOptions options;
    options.label = "panel";
    options.size = {300, 420};
    auto made = platform.create_window(options);
    panel_window = std::move(*made);
  }

  // The cast relies on the fake platform having made the window in the constructor.
  platform::fake::FakeWindow& panel() { return static_cast<platform::fake::FakeWindow&>(*panel_window); }

  tray::PanelHost panel_host() {
    return {platform, [this]() -> platform::Window* { return panel_exists ? panel_window.get() : nullptr; }, trail,
            blur};
  }

  tray::Host host() {
    return {trays,
            menus,
            update_menu,
            trail,
            [this]() -> Status {
              // The step is recorded before the result is chosen, so a failing call leaves the
              // same trail as one that works.
              trail.steps.push_back("show_main");
              return show_main_fails ? err("main window is missing") : ok();
            },
            [this](int code) { trail.steps.push_back("exit:" + std::to_string(code)); },
            [this]() -> Status {
              trail.steps.push_back("hide_overlay");
              return hide_overlay_fails ? err("overlay panel is missing") : ok();
            },
            panel_host()};
  }

  // Needs a successful tray::setup first: the lookup gives null while no icon is built.
  platform::fake::FakeTrayIcon& icon() { return *trays.icon(tray::kTrayId); }
};

inline platform::TrayEvent left_release(platform::Rect r = {900, 0, 24, 24}) {
  return {platform::TrayEvent::Kind::click,
          platform::TrayEvent::Button::left,
          platform::TrayEvent::State::released,
          {r, false}};
}

}  // namespace tray_test
