/*
 * Saves the main window's place as JSON and puts the window back from it. remember queries the
 * window and writes the record through to_json; restore reads it through parse, lets place fit it
 * to the present displays and applies the result. hook_events calls remember on a close request,
 * before the window is hidden. Its handler keeps references to the window and the event sink, so
 * both must outlive it. remember and restore return no failure; what they report goes to standard
 * error.
 */
#include "main_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "framework/paths.h"

namespace rdz::main_window {
namespace {

using nlohmann::json;

std::string number(double v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::string text(buffer, end);
  // to_chars writes the shortest text that reads back as the same value, so 1280 comes out as
  // "1280" and gets ".0" here. Text with an exponent stays as it is, as do "inf" and "nan", which
  // the "n" catches.
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

double overlap(const platform::Rect& a, const platform::Rect& b) {
  // Both sides stop at 0; otherwise two rectangles apart in both directions would multiply two
  // negative sides into a positive area.
  double w = std::max(0.0, std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x));
  double h = std::max(0.0, std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y));
  return w * h;
}

double clamp_size(double saved, double area, double smallest) {
  // The area beats the smallest size. With a smallest size of 960, a saved 500 becomes 960 in an
  // area of 1920 but 800 in an area of 800; a saved 3000 is cut to 1920.
  return std::min(area, std::max(saved, std::min(area, smallest)));
}

void report_save(const std::string& text) { std::cerr << "main window: saving its place failed: " << text << "\n"; }

void report_restore(const std::string& text) {
  std::cerr << "main window: restoring its place failed: " << text << "\n";
}

}  // namespace

std::string to_json(const Saved& s) {
  return "{\n  \"x\": " + number(s.x) + ",\n  \"y\": " + number(s.y) + ",\n  \"width\": " + number(s.width) +
         ",\n  \"height\": " + number(s.height) + "\n}";
}

std::optional<Saved> parse(const std::string& text) {
  // Repeated keys of the top object make the record unusable.
  bool repeated = false;
  std::set<std::string> keys;
  // The parsed object holds one value per key, so repeats can be noticed only while parsing. Keys
  // of nested objects arrive at a greater depth and may repeat.
  json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::key && depth == 1 && !keys.insert(parsed.get<std::string>()).second)
      repeated = true;
    return true;
  };
  // The false turns off exceptions: text that is not valid JSON gives a discarded value.
  json value = json::parse(text, watch, false);
  if (value.is_discarded() || repeated) return std::nullopt;
  double fields[4];
  const char* names[4] = {"x", "y", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    const json* v = nullptr;
    if (value.is_object()) {
      auto it = value.find(names[i]);
      if (it == value.end()) return std::nullopt;
      v = &*it;
    } else if (value.is_array() && value.size() == 4) {
      // Array elements are taken in the order of names: x, y, width, height.
      v = &value[i];
    } else {
      return std::nullopt;
    }
    if (!v->is_number()) return std::nullopt;
    fields[i] = v->get<double>();
    if (!std::isfinite(fields[i])) return std::nullopt;
  }
  return Saved{fields[0], fields[1], fields[2], fields[3]};
}

Saved place(const std::optional<Saved>& record, const std::vector<platform::Rect>& areas, const platform::Rect& ref) {
  if (!record) {
    // No usable record: the default size, cut to the area, is centred. In a 1920 by 1080 area at
    // the origin, 1280 by 820 lands at x 320, y 130.
    double w = std::min(ref.width, kDefaultSize.width);
    double h = std::min(ref.height, kDefaultSize.height);
    return {ref.x + (ref.width - w) * 0.5, ref.y + (ref.height - h) * 0.5, w, h};
  }
  const Saved& s = *record;
  platform::Rect window{s.x, s.y, s.width, s.height};
  const platform::Rect* best = nullptr;
  double best_overlap = 0;
  for (const auto& area : areas) {
    double o = overlap(window, area);
    // Equal overlaps: the later display wins.
    if (o > 0 && o >= best_overlap) {
      best = &area;
      best_overlap = o;
    }
  }
  if (!best) {
    // The saved place touches no present display, so its position is dropped; the size is kept as
    // far as it fits, centred in the reference area.
    double w = clamp_size(s.width, ref.width, kSmallestSize.width);
    double h = clamp_size(s.height, ref.height, kSmallestSize.height);
    return {ref.x + (ref.width - w) * 0.5, ref.y + (ref.height - h) * 0.5, w, h};
  }
  const auto& a = *best;
  double w = clamp_size(s.width, a.width, kSmallestSize.width);
  double h = clamp_size(s.height, a.height, kSmallestSize.height);
  // Pushes the window back inside: a saved x of 1500 with width 1280 in an area from 0 to 1920
  // becomes 640. At full width the area's own x is used, since the sum and difference could round
  // to a slightly different value.
  double x = w == a.width ? a.x : std::min(std::max(s.x, a.x), a.x + a.width - w);
  double y = h == a.height ? a.y : std::min(std::max(s.y, a.y), a.y + a.height - h);
  return {x, y, w, h};
}

std::string store_path(const std::string& data_dir) {
  return data_dir.empty() ? std::string() : data_dir + "/" + kFileName;
}

void remember(platform::Window& window, const std::string& data_dir) {
  // A minimized or fullscreen window is not where the user left it: the last
  // normal place stays on file.
  auto minimized = window.is_minimized();
  if (!minimized) return report_save(minimized.error());
  if (*minimized) return;
  auto fullscreen = window.is_fullscreen();
  if (!fullscreen) return report_save(fullscreen.error());
  if (*fullscreen) return;
  auto position = window.position();
  // As with the queries above, a failure returns before the write, so the earlier record stays on
  // file.
  if (!position) return report_save(position.error());
  auto size = window.size();
  if (!size) return report_save(size.error());
  auto path = store_path(data_dir);
  if (path.empty()) return report_save("no app data directory");
  Saved saved{position->x, position->y, size->width, size->height};
  if (auto s = framework::write_file_atomically(path, to_json(saved)); !s) report_save(s.error());
}

void restore(platform::Window& window, const platform::Platform& platform, const std::string& data_dir) {
  auto monitors = platform.monitors();
  if (monitors.empty()) return;
  std::vector<platform::Rect> areas;
  for (const auto& m : monitors) areas.push_back(m.work_area);
  auto current = window.current_monitor();
  if (!current) return report_restore(current.error());
  platform::Rect reference = current->work_area;

  std::optional<Saved> record;
  if (auto path = store_path(data_dir); !path.empty()) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is not reported; it leaves the record empty, as on a first
    // start.
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      record = parse(text.str());
    }
  }
  Saved target = place(record, areas, reference);
  // The position was worked out for this size, so it is not applied when setting the size fails.
  if (auto s = window.set_size({target.width, target.height}); !s) return report_restore(s.error());
  if (auto s = window.set_position({target.x, target.y}); !s) report_restore(s.error());
}

void hook_events(platform::Window& window, framework::EventSink& events, std::string data_dir) {
  window.on_event([&window, &events, data_dir](platform::WindowEvent& e) {
    switch (e.kind) {
      case platform::WindowEvent::Kind::close_requested:
        // The event may come without a prevent_close pointer; the window is saved and hidden
        // either way.
        if (e.prevent_close) *e.prevent_close = true;
        remember(window, data_dir);
        (void)window.hide();
        events.emit(ipc::events::native::main_hidden, nullptr);
        break;
      // If visibility cannot be read, the window counts as visible and main_shown is sent.
      case platform::WindowEvent::Kind::focused:
        // The window manager's close key ends its keyboard grab after the
        // hide, and the X server hands the hidden window a focus-in for it;
        // taken as a gain it would undo the "main-hidden" just sent.
        if (window.is_visible().value_or(true)) events.emit(ipc::events::native::main_shown, nullptr);
        break;
      default: break;
    }
  });
}

}  // namespace rdz::main_window
