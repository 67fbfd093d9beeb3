#pragma once
// What the StatusNotifierItem tray puts on the bus, as plain values: the
// menu's layout and item properties in the shape com.canonical.dbusmenu
// sends them, and the icon as the ARGB32 pixmap the item's IconPixmap holds.
// No GLib here, so these rules are tested on their own; sni_tray.cpp only
// turns them into GVariants.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "platform/gtk/tray_image.h"
#include "platform/tray.h"

namespace rdz::platform::gtk::sni {

// The root of the menu; the items follow it as 1, 2, 3… in their order.
inline constexpr std::int32_t kRootId = 0;

// One entry of the tray's menu as the bus sees it.
struct Entry {
  std::string title;
  bool enabled = true;
  bool operator==(const Entry&) const = default;
};

struct Property {
  std::string name;
  std::variant<std::string, bool> value;
  bool operator==(const Property&) const = default;
};

struct Node {
  std::int32_t id = kRootId;
  std::vector<Property> properties;
  std::vector<Node> children;
};

// A dbusmenu label marks its access key with "_"; our titles have none, so
// every underscore is doubled to show as itself.
inline std::string label_of(std::string_view title) {
  std::string out;
  out.reserve(title.size());
  for (char c : title) {
    out += c;
    if (c == '_') out += '_';
  }
  return out;
}

inline bool wanted(const std::vector<std::string>& names, std::string_view name) {
  if (names.empty()) return true;
  for (const auto& n : names)
    if (n == name) return true;
  return false;
}

// The properties of one item (or of the root), limited to `names` unless
// that is empty.
inline std::vector<Property> properties_of(const std::vector<Entry>& entries, std::int32_t id,
                                           const std::vector<std::string>& names) {
  std::vector<Property> out;
  if (id == kRootId) {
    if (wanted(names, "children-display")) out.push_back({"children-display", std::string("submenu")});
    return out;
  }
  const Entry& e = entries[std::size_t(id - 1)];
  if (wanted(names, "type")) out.push_back({"type", std::string("standard")});
  if (wanted(names, "label")) out.push_back({"label", label_of(e.title)});
  if (wanted(names, "enabled")) out.push_back({"enabled", e.enabled});
  if (wanted(names, "visible")) out.push_back({"visible", true});
  return out;
}

inline bool has_item(const std::vector<Entry>& entries, std::int32_t id) {
  return id == kRootId || (id > 0 && std::size_t(id) <= entries.size());
}

// The layout under `parent` down to `depth` levels of children (-1: all of
// them, 0: the parent alone); none for an id the menu does not have.
inline std::optional<Node> layout(const std::vector<Entry>& entries, std::int32_t parent, std::int32_t depth,
                                  const std::vector<std::string>& names) {
  if (!has_item(entries, parent)) return std::nullopt;
  Node node{parent, properties_of(entries, parent, names), {}};
  if (parent == kRootId && depth != 0)
    for (std::size_t i = 0; i < entries.size(); ++i)
      node.children.push_back({std::int32_t(i + 1), properties_of(entries, std::int32_t(i + 1), names), {}});
  return node;
}

// The items whose shown properties differ between two states of the same
// menu, with their new label and enabled state, for ItemsPropertiesUpdated.
inline std::vector<Node> changed_items(const std::vector<Entry>& before, const std::vector<Entry>& after) {
  std::vector<Node> out;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i < before.size() && before[i] == after[i]) continue;
    out.push_back({std::int32_t(i + 1), properties_of(after, std::int32_t(i + 1), {"label", "enabled"}), {}});
  }
  return out;
}

// The icon as IconPixmap wants it: 32-bit ARGB, each pixel's bytes in
// network order (A, R, G, B), not premultiplied.
using Rgb = gtk::Rgb;

inline Result<std::vector<std::uint8_t>> argb32_network_order(const Image& image, std::optional<Rgb> tint) {
  auto shown = shown_pixels(image, tint);
  if (!shown) return err(shown.error());
  std::vector<std::uint8_t> out(shown->rgba.size());
  for (std::size_t i = 0; i < out.size(); i += 4) {
    out[i] = shown->rgba[i + 3];
    out[i + 1] = shown->rgba[i];
    out[i + 2] = shown->rgba[i + 1];
    out[i + 3] = shown->rgba[i + 2];
  }
  return out;
}

}  // namespace rdz::platform::gtk::sni
