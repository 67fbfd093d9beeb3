#pragma once
// "overlay-layout.json": where the overlay stood on each display and in each
// style, and the size the user gave it there; and the older
// "overlay-position.json" that is read once and moved aside.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "overlay/records.h"

namespace rdz::overlay {

inline constexpr std::string_view kLayoutFileName = "overlay-layout.json";
inline constexpr std::string_view kLegacyFileName = "overlay-position.json";
inline constexpr std::string_view kLegacyMigratedName = "overlay-position.migrated.json";

// One display's (or one display and style's) record.
struct Saved {
  double x = 0;
  double y = 0;
  std::optional<double> width;  // desk records only
  std::optional<double> height;
  bool operator==(const Saved&) const = default;
  // The user's size, when the record has both halves of it.
  std::optional<UserSize> size() const;
};

struct Store {
  std::optional<std::string> last;        // the key recorded most recently
  std::map<std::string, Saved> displays;  // std::string orders keys by their bytes
  bool operator==(const Store&) const = default;

  // Upserts the record under key and makes key the last one. Without a size
  // a width and height saved earlier stay.
  void record(const std::string& key, std::optional<UserSize> size, double x, double y);
  const Saved* find(const std::string& key) const;
};

// The file's text: two-space indent, "last" then "displays", records by key,
// "x", "y", "width", "height", whole numbers with ".0", no final newline.
std::string write_store(const Store& store);

// The file as it stands; a missing "x" or "y", a wrong type anywhere or text
// that is not one JSON value make it unreadable as a whole.
Result<Store> read_store(std::string_view text);

// Drops records with a coordinate that is not finite or a width or height that
// is not a finite number above zero, then a "last" that names no record.
void prune(Store& store);

// What set-up makes of the file's text: read, then pruned; empty when unreadable.
Store load_store_text(std::string_view text);

// The older file: the corner the overlay was anchored to and its distances
// from that corner's edges.
struct LegacyAnchor {
  Corner corner = Corner::bottom_right;
  double dx = 0;
  double dy = 0;
  // Only finite distances of at least zero place the overlay.
  bool usable() const;
};

Result<LegacyAnchor> read_legacy(std::string_view text);

}  // namespace rdz::overlay
