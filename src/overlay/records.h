#pragma once
// The small records of the overlay that cross IPC or the layout file: the
// presentation style, the corner it stands in, a size the user gave it and the
// interactive rectangles of its page.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace rdz::overlay {

// The style as the native side knows it. The page may send any text; only
// exactly "bar" and "stack" mean something other than desk.
enum class OverlayStyle { desk = 0, bar = 1, stack = 2 };

OverlayStyle parse_style(const std::optional<std::string>& style);

// A display's record key for a style: the display key itself for desk,
// "<display key>#bar" and "<display key>#stack" for the others.
std::string style_key(const std::string& display_key, OverlayStyle style);

// Index = 2 for bottom + 1 for right.
enum class Corner { top_left = 0, top_right = 1, bottom_left = 2, bottom_right = 3 };

Corner corner_by_index(unsigned index);  // index & 3
std::string_view corner_text(Corner corner);
Result<Corner> parse_corner(std::string_view text);

// A display's whole area in logical points.
struct Frame {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool operator==(const Frame&) const = default;
};

// A window rectangle in logical points.
struct Rect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  bool operator==(const Rect&) const = default;
};

// The corner a rectangle stands in on a display; a centre exactly on the
// middle line counts as bottom or right.
Corner corner_of(const Rect& rect, const Frame& frame);

struct CornerReply {
  Corner corner = Corner::bottom_right;
  bool operator==(const CornerReply&) const = default;
};
nlohmann::ordered_json to_json(const CornerReply& reply);

struct UserSize {
  double width = 0;
  double height = 0;
  bool operator==(const UserSize&) const = default;
};
// {"width": w, "height": h} in that order; whole numbers keep ".0".
nlohmann::ordered_json to_json(const UserSize& size);

// An interactive area of the overlay page, relative to the window's top-left.
struct HitRect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  bool operator==(const HitRect&) const = default;
  bool contains(double px, double py) const { return x <= px && px < x + w && y <= py && py < y + h; }
};

// Reads the "rects" argument: each element an object with "x", "y", "w" and
// "h" (other keys ignored) or an array of exactly four numbers. One bad
// element fails the whole list; the error says which and why.
Result<std::vector<HitRect>> read_hit_rects(const nlohmann::json& rects);

// The same from JSON text, which also refuses an object that names a key
// twice (parsed JSON has already lost the first of the two).
Result<std::vector<HitRect>> read_hit_rects_text(std::string_view text);

// True when some object anywhere in the text names a key twice. Text that is
// not JSON gives false; parsing reports that on its own.
bool has_duplicate_keys(std::string_view text);

}  // namespace rdz::overlay
