/*
 * Turns the layout store into JSON text and back, and reads the older anchor file. Reading a store
 * has two stages: read_store rejects the whole text at the first wrong type, then prune drops
 * single records whose numbers cannot be used. load_store_text joins the two and turns a failure
 * into an empty store.
 */
#include "overlay/layout_file.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace rdz::overlay {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

constexpr int kIndent = 2;

// A missing value passes, because a record without a user size is valid.
bool finite_positive(const std::optional<double>& v) { return !v || (std::isfinite(*v) && *v > 0); }

// A missing key and an explicit null both give an empty optional; any other value that is not a
// number is an error.
Result<std::optional<double>> optional_number(const Json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return std::optional<double>{};
  if (!it->is_number()) return err(std::string("\"") + key + "\" is not a number");
  return std::optional<double>{it->get<double>()};
}

// Unlike optional_number, this refuses null as well as a missing key.
Result<double> required_number(const Json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end()) return err(std::string("missing \"") + key + "\"");
  if (!it->is_number()) return err(std::string("\"") + key + "\" is not a number");
  return it->get<double>();
}

Result<Saved> read_saved(const Json& record) {
  if (!record.is_object()) return err("a record is not an object");
  Saved saved;
  auto x = required_number(record, "x");
  if (!x) return err(x.error());
  auto y = required_number(record, "y");
  if (!y) return err(y.error());
  auto width = optional_number(record, "width");
  if (!width) return err(width.error());
  auto height = optional_number(record, "height");
  if (!height) return err(height.error());
  return Saved{*x, *y, *width, *height};
}

}  // namespace

std::optional<UserSize> Saved::size() const {
  if (width && height) return UserSize{*width, *height};
  return std::nullopt;
}

// A new key gets a fresh record from operator[]. If a key holds 400 × 300 at 10, 20 and is
// recorded without a size at 50, 60, it then holds 400 × 300 at 50, 60.
void Store::record(const std::string& key, std::optional<UserSize> size, double x, double y) {
  auto& saved = displays[key];
  saved.x = x;
  saved.y = y;
  if (size) {
    saved.width = size->width;
    saved.height = size->height;
  }
  last = key;
}

// The pointer leads into the map: adding other keys leaves it valid, but erasing its record ends
// it.
const Saved* Store::find(const std::string& key) const {
  auto it = displays.find(key);
  return it == displays.end() ? nullptr : &it->second;
}

std::string write_store(const Store& store) {
  // The ordered type keeps members as inserted; the plain one would sort them by name and put
  // "displays" before "last".
  Ordered out = Ordered::object();
  if (store.last) out["last"] = *store.last;
  Ordered displays = Ordered::object();
  for (const auto& [key, saved] : store.displays) {
    Ordered record = Ordered::object();
    // Coordinates must be finite by now: the library writes NaN and infinity as null, which
    // read_store refuses together with the rest of the file.
    record["x"] = saved.x;
    record["y"] = saved.y;
    if (saved.width) record["width"] = *saved.width;
    if (saved.height) record["height"] = *saved.height;
    displays[key] = std::move(record);
  }
  out["displays"] = std::move(displays);
  // A display name that is not valid UTF-8 must not stop the save.
  return out.dump(kIndent, ' ', false, Ordered::error_handler_t::replace);
}

Result<Store> read_store(std::string_view text) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value to
  // be tested for.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return err("not JSON");
  if (!parsed.is_object()) return err("not an object");
  Store store;
  if (auto it = parsed.find("last"); it != parsed.end() && !it->is_null()) {
    if (!it->is_string()) return err("\"last\" is not a string");
    store.last = it->get<std::string>();
  }
  // Both members may be missing, so an empty object reads as an empty store.
  if (auto it = parsed.find("displays"); it != parsed.end()) {
    if (!it->is_object()) return err("\"displays\" is not an object");
    for (const auto& [key, record] : it->items()) {
      auto saved = read_saved(record);
      if (!saved) return err("record \"" + key + "\": " + saved.error());
      store.displays[key] = *saved;
    }
  }
  return store;
}

void prune(Store& store) {
  // One bad number drops the whole record: a width of 0 beside a good x and y loses the place too.
  std::erase_if(store.displays, [](const auto& entry) {
    const Saved& s = entry.second;
    return !std::isfinite(s.x) || !std::isfinite(s.y) || !finite_positive(s.width) || !finite_positive(s.height);
  });
  // Has to follow the erase, since last may name a record that was just dropped.
  if (store.last && !store.displays.contains(*store.last)) store.last.reset();
}

Store load_store_text(std::string_view text) {
  auto store = read_store(text);
  if (!store) return {};
  prune(*store);
  return std::move(*store);
}

bool LegacyAnchor::usable() const { return std::isfinite(dx) && std::isfinite(dy) && dx >= 0 && dy >= 0; }

// Checks form only: a negative distance is read without error and is left for usable() to refuse.
Result<LegacyAnchor> read_legacy(std::string_view text) {
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return err("not JSON");
  if (!parsed.is_object()) return err("not an object");
  auto corner_it = parsed.find("corner");
  if (corner_it == parsed.end()) return err("missing \"corner\"");
  if (!corner_it->is_string()) return err("\"corner\" is not a string");
  auto corner = parse_corner(corner_it->get<std::string>());
  if (!corner) return err(corner.error());
  auto dx = required_number(parsed, "dx");
  if (!dx) return err(dx.error());
  auto dy = required_number(parsed, "dy");
  if (!dy) return err(dy.error());
  return LegacyAnchor{*corner, *dx, *dy};
}

}  // namespace rdz::overlay
