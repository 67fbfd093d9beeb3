#pragma once
// The status-bar item: an icon in the desktop's tray with a tooltip, an
// optional title, a menu that the tray opens on the secondary click, and
// click events that carry the icon's rectangle, so a drop-down can hang
// under it. Trays that only report where the click landed give a zero-size
// rectangle at that point.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/app_menu.h"
#include "platform/platform.h"

namespace rdz::platform {

// Decoded pixels, 8-bit RGBA, rows without padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Where the icon sits. Some trays report logical points, others physical
// pixels; `physical` says which.
struct TrayRect {
  Rect rect;
  bool physical = false;
};

struct TrayEvent {
  enum class Kind { click, double_click, enter, move, leave };
  enum class Button { left, right, middle };
  enum class State { pressed, released };
  Kind kind = Kind::click;
  Button button = Button::left;
  State state = State::released;
  TrayRect rect;
};

struct TrayOptions {
  std::string id;
  Image icon;
  // A monochrome glyph the tray may tint to match its colours; only its
  // alpha counts then.
  bool icon_as_template = false;
  std::string tooltip;
  // Whether a left click opens the menu too; otherwise only the secondary
  // click does.
  bool menu_on_left_click = false;
  std::vector<std::shared_ptr<MenuItem>> menu;
  std::function<void(const std::string& item_id)> on_menu_event;
  std::function<void(const TrayEvent&)> on_icon_event;
};

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  virtual const std::string& id() const = 0;
  // The text beside the icon; empty shows the icon alone. Where the tray
  // cannot show text beside an icon, it goes into the tooltip.
  virtual Status set_title(const std::string& title) = 0;
  virtual Status set_tooltip(const std::string& tooltip) = 0;
  virtual Status set_icon(const Image& icon) = 0;
  virtual Status set_icon_as_template(bool on) = 0;
};

class Trays {
 public:
  virtual ~Trays() = default;
  virtual Result<Image> decode_png(std::string_view bytes) = 0;
  // Puts a new icon into the tray. The trays keep it for the life of the
  // program and find it again by its id.
  virtual Result<TrayIcon*> build(TrayOptions options) = 0;
  virtual TrayIcon* find(const std::string& id) = 0;
};

}  // namespace rdz::platform
