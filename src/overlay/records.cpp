/*
 * Converts the overlay's small records to and from text and JSON, and reports bad input as error
 * results. Rectangle text is walked once for repeated keys and then parsed, after which it takes
 * the same path as rectangles that arrive as parsed JSON. The corner functions share one
 * numbering, in which a corner's value is also its position in the table of texts.
 */
#include "overlay/records.h"

#include <array>
#include <set>

namespace rdz::overlay {
namespace {

constexpr double kCentre = 0.5;
// The order must follow the Corner values, since corner_text and parse_corner both use the
// position as the value.
constexpr std::array<std::string_view, 4> kCornerTexts{"top-left", "top-right", "bottom-left", "bottom-right"};
// The order must match the fields of HitRect: read_one stores each value at its key's position and
// fills the rectangle from there.
constexpr std::array<const char*, 4> kRectKeys{"x", "y", "w", "h"};

using Json = nlohmann::json;

// Remembers the keys of every open object; stops at the first repeated key.
class DuplicateKeyFinder : public nlohmann::json_sax<Json> {
 public:
  bool found = false;

  // Returning true lets the parser go on; plain values cannot repeat a key, so they are passed
  // over.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    // Each open object gets its own set, so the same key in a nested or neighbouring object is no
    // repeat.
    open_.emplace_back();
    return true;
  }
  bool key(string_t& key) override {
    // Key events come only inside an object, so open_ is not empty here. insert reports false in
    // second when the key was already there, and returning false ends the walk.
    if (!open_.back().insert(key).second) {
      found = true;
      return false;
    }
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  std::vector<std::set<std::string>> open_;
};

std::string element_error(std::size_t index, const std::string& reason) {
  return "rects[" + std::to_string(index) + "]: " + reason;
}

Result<HitRect> read_one(const Json& element, std::size_t index) {
  std::array<double, 4> values{};
  if (element.is_array()) {
    if (element.size() != 4) return err(element_error(index, "an array must hold exactly four numbers"));
    for (std::size_t i = 0; i < 4; ++i) {
      // Text and booleans are refused rather than converted; whole and fractional numbers both
      // pass.
      if (!element[i].is_number()) return err(element_error(index, "x, y, w and h must be numbers"));
      values[i] = element[i].get<double>();
    }
  } else if (element.is_object()) {
    for (std::size_t i = 0; i < 4; ++i) {
      auto it = element.find(kRectKeys[i]);
      if (it == element.end()) return err(element_error(index, std::string("missing \"") + kRectKeys[i] + "\""));
      if (!it->is_number()) return err(element_error(index, std::string("\"") + kRectKeys[i] + "\" must be a number"));
      values[i] = it->get<double>();
    }
  } else {
    return err(element_error(index, "expected an object {x, y, w, h} or an array [x, y, w, h]"));
  }
  // Ranges are not checked: a zero or negative w or h is accepted and gives a rectangle whose
  // contains() is false for every point.
  return HitRect{values[0], values[1], values[2], values[3]};
}

}  // namespace

OverlayStyle parse_style(const std::optional<std::string>& style) {
  // An absent style compares unequal to both texts and so falls through to desk.
  if (style == "bar") return OverlayStyle::bar;
  if (style == "stack") return OverlayStyle::stack;
  return OverlayStyle::desk;
}

std::string style_key(const std::string& display_key, OverlayStyle style) {
  switch (style) {
    case OverlayStyle::bar: return display_key + "#bar";
    case OverlayStyle::stack: return display_key + "#stack";
    case OverlayStyle::desk: break;
  }
  return display_key;
}

// The mask brings any number into the enum's range: 5 becomes 1, top_right.
Corner corner_by_index(unsigned index) { return static_cast<Corner>(index & 3u); }

std::string_view corner_text(Corner corner) { return kCornerTexts[static_cast<unsigned>(corner)]; }

Result<Corner> parse_corner(std::string_view text) {
  for (unsigned i = 0; i < kCornerTexts.size(); ++i)
    if (kCornerTexts[i] == text) return corner_by_index(i);
  return err("unknown corner \"" + std::string(text) + "\"");
}

Corner corner_of(const Rect& rect, const Frame& frame) {
  // On a frame 1000 by 800 from the origin, a rectangle at (400, 100) sized 200 by 100 has its
  // centre at (500, 150): right and top, index 1.
  bool bottom = rect.y + rect.h * kCentre >= (frame.top + frame.bottom) * kCentre;
  bool right = rect.x + rect.w * kCentre >= (frame.left + frame.right) * kCentre;
  return corner_by_index((bottom ? 2u : 0u) + (right ? 1u : 0u));
}

nlohmann::ordered_json to_json(const CornerReply& reply) {
  return {{"corner", std::string(corner_text(reply.corner))}};
}

nlohmann::ordered_json to_json(const UserSize& size) {
  // ordered_json keeps the order of insertion; the plain json type sorts its keys and would put
  // height first.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["width"] = size.width;
  out["height"] = size.height;
  return out;
}

Result<std::vector<HitRect>> read_hit_rects(const Json& rects) {
  if (!rects.is_array()) return err("expected an array of rectangles");
  std::vector<HitRect> out;
  out.reserve(rects.size());
  for (std::size_t i = 0; i < rects.size(); ++i) {
    auto rect = read_one(rects[i], i);
    if (!rect) return err(rect.error());
    out.push_back(*rect);
  }
  return out;
}

Result<std::vector<HitRect>> read_hit_rects_text(std::string_view text) {
  if (has_duplicate_keys(text)) return err("a rectangle names a key twice");
  // The false turns exceptions off, so bad text gives a discarded value, tested next.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return err("not JSON");
  return read_hit_rects(parsed);
}

bool has_duplicate_keys(std::string_view text) {
  DuplicateKeyFinder finder;
  // The return value is not used because it is false for a repeated key and for a syntax error
  // alike; only found tells them apart. The last argument leaves text after the first value
  // unchecked, which the full parse refuses.
  Json::sax_parse(text, &finder, nlohmann::detail::input_format_t::json, false);
  return finder.found;
}

}  // namespace rdz::overlay
