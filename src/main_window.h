#pragma once
// The main window comes back where the user left it: its place is saved on
// close and on exit requests, and restored once at start-up, clamped to the
// displays present now. Closing the main window only hides it.

#include <optional>
#include <string>
#include <vector>

#include "framework/events.h"
#include "platform/platform.h"

namespace rdz::main_window {

inline constexpr const char* kFileName = "main-window.json";
inline constexpr platform::Size kDefaultSize{1280, 820};
inline constexpr platform::Size kSmallestSize{960, 640};

// The stored place in logical points: outer position, inner size.
struct Saved {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const Saved&) const = default;
};

// The file's text: keys x, y, width, height in that order, two-space indent,
// every number with a decimal point.
std::string to_json(const Saved& saved);
// An object with the four keys (any order, others ignored) or a four-number
// array; anything else (missing or repeated keys, non-finite values, trailing
// text) is unusable.
std::optional<Saved> parse(const std::string& text);

// Where the main window goes, from the record (if usable), the work areas in
// the platform's order, and the reference area (current, else primary, else
// first display).
Saved place(const std::optional<Saved>& record, const std::vector<platform::Rect>& areas,
            const platform::Rect& reference);

std::string store_path(const std::string& data_dir);

void remember(platform::Window& window, const std::string& data_dir);
void restore(platform::Window& window, const platform::Platform& platform, const std::string& data_dir);

// Turns a close into a hide and tells every window when main hides or gains focus.
void hook_events(platform::Window& window, framework::EventSink& events, std::string data_dir);

}  // namespace rdz::main_window
