// Drives the desktop services of the real platform for the desktop tests:
//   desktop_probe secret-get <service> <key>
//   desktop_probe secret-set <service> <key> <value>
//   desktop_probe secret-remove <service> <key>
//     print one JSON line: {"value": text or null} or {"error": text}
//   desktop_probe presence
//     prints every event the presence observers send, one JSON line each
//   desktop_probe idle
//     prints the idle seconds
//   desktop_probe grab-key <accelerator>
//     holds a system-wide key grab ("<Ctrl><Alt>H") until killed, as another
//     program would: prints {"grabbed": true} or {"error": text}, then
//     {"pressed": true} for each press
//   desktop_probe shape <window id>
//     prints the window's bounding shape: {"rects": [[x, y, w, h], ...]} in
//     the window's own coordinates, or {"rects": null} when it has none
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gtk/gtk.h>
// Xlib defines Status as a macro; ours is a type.
#undef Status

#include <cstdlib>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "idle.h"
#include "platform/gtk/desktop.h"
#include "presence.h"
#include "secure_store.h"

namespace {

using nlohmann::json;

struct PrintingSink : rdz::framework::EventSink {
  void emit(const std::string& event, const json& payload) override {
    std::cout << json{{"event", event}, {"to", "all"}, {"payload", payload}}.dump() << std::endl;
  }
  void emit_to(const std::string& label, const std::string& event, const json& payload) override {
    std::cout << json{{"event", event}, {"to", label}, {"payload", payload}}.dump() << std::endl;
  }
};

int usage() {
  std::cerr << "usage: desktop_probe secret-get|secret-set|secret-remove|presence|idle|grab-key|shape ...\n";
  return 2;
}

int print_shape(const char* id) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::cout << json{{"error", "no display"}}.dump() << std::endl;
    return 1;
  }
  Window window = std::strtoul(id, nullptr, 0);
  int bounding = 0, clip = 0, bx = 0, by = 0, cx = 0, cy = 0;
  unsigned bw = 0, bh = 0, cw = 0, ch = 0;
  XShapeQueryExtents(display, window, &bounding, &bx, &by, &bw, &bh, &clip, &cx, &cy, &cw, &ch);
  json rects = nullptr;
  if (bounding) {
    int count = 0, ordering = 0;
    XRectangle* shape = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    rects = json::array();
    for (int i = 0; i < count; ++i) rects.push_back({shape[i].x, shape[i].y, shape[i].width, shape[i].height});
    if (shape) XFree(shape);
  }
  std::cout << json{{"rects", rects}}.dump() << std::endl;
  XCloseDisplay(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string op = argv[1];
  if (op == "shape") return argc < 3 ? usage() : print_shape(argv[2]);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  int status = 0;
  auto finish = [&](const json& answer) {
    std::cout << answer.dump() << std::endl;
    status = answer.contains("error") ? 1 : 0;
    g_main_loop_quit(loop);
  };

  auto desktop = rdz::platform::gtk::make_desktop();
  if (!desktop) {
    std::cerr << desktop.error() << "\n";
    return 1;
  }
  auto& secrets = desktop->secrets;
  auto& signals = desktop->session_signals;
  PrintingSink sink;
  rdz::presence::Presence presence(sink);

  if (op.rfind("secret-", 0) == 0) {
    if (argc < 4) return usage();
    rdz::secure_store::Keychain keychain{*secrets, argv[2]};
    std::string key = argv[3];
    auto done = [&](rdz::Status s) { finish(s ? json{{"value", nullptr}} : json{{"error", s.error()}}); };
    if (op == "secret-get") {
      rdz::secure_store::secure_get(keychain, key, [&](rdz::Result<std::optional<std::string>> r) {
        if (!r) return finish(json{{"error", r.error()}});
        finish(*r ? json{{"value", **r}} : json{{"value", nullptr}});
      });
    } else if (op == "secret-set" && argc >= 5) {
      rdz::secure_store::secure_set(keychain, key, argv[4], done);
    } else if (op == "secret-remove") {
      rdz::secure_store::secure_remove(keychain, key, done);
    } else {
      return usage();
    }
  } else if (op == "presence") {
    rdz::presence::start(presence, *signals);
  } else if (op == "grab-key") {
    if (argc < 3) return usage();
    auto grabbed = desktop->global_keys->grab(argv[2], [] { std::cout << json{{"pressed", true}}.dump() << std::endl; });
    if (!grabbed) {
      std::cout << json{{"error", grabbed.error()}}.dump() << std::endl;
      return 1;
    }
    std::cout << json{{"grabbed", true}}.dump() << std::endl;
  } else if (op == "idle") {
    std::cout << json(rdz::idle::idle_seconds(*desktop->idle_clock)).dump() << std::endl;
    return 0;
  } else {
    return usage();
  }
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return status;
}
