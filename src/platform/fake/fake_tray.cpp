/*
 * Keeps tray icons as records that FakeTrays owns by id, handing out raw pointers that last until
 * the icon is removed or its id is built again. Setters pass check() first, so a failed one
 * changes neither the value nor the log. Menu choices reach options.on_menu_event from an item's
 * own hook or from choose().
 */
#include "platform/fake/fake_tray.h"

#include <utility>

namespace rdz::platform::fake {

// The later members copy from options, not the moved-from opts, so options must stay declared
// before them.
FakeTrayIcon::FakeTrayIcon(TrayOptions opts)
    : options(std::move(opts)), tooltip(options.tooltip), icon_as_template(options.icon_as_template) {
  for (auto& item : options.menu) {
    item->on_chosen([this](const std::string& id) {
      if (options.on_menu_event) options.on_menu_event(id);
    });
  }
}

Status FakeTrayIcon::check(const std::string& op) const {
  auto it = failures_.find(op);
  if (it != failures_.end()) return err(it->second);
  return ok();
}

Status FakeTrayIcon::set_title(const std::string& text) {
  if (auto s = check("set_title"); !s) return s;
  title = text;
  log.push_back("set_title:" + text);
  return ok();
}

Status FakeTrayIcon::set_tooltip(const std::string& text) {
  if (auto s = check("set_tooltip"); !s) return s;
  tooltip = text;
  log.push_back("set_tooltip:" + text);
  return ok();
}

Status FakeTrayIcon::set_icon(const Image& icon) {
  if (auto s = check("set_icon"); !s) return s;
  options.icon = icon;
  ++icon_sets;
  log.push_back("set_icon:" + std::to_string(icon.width) + "x" + std::to_string(icon.height));
  return ok();
}

Status FakeTrayIcon::set_icon_as_template(bool on) {
  if (auto s = check("set_icon_as_template"); !s) return s;
  icon_as_template = on;
  log.push_back(std::string("set_icon_as_template:") + (on ? "true" : "false"));
  return ok();
}

void FakeTrayIcon::click(TrayEvent event) {
  // The icon hook sees every event, before the menu is considered. Only the press can open the
  // menu, so a press and its release count once.
  if (options.on_icon_event) options.on_icon_event(event);
  bool opens = event.kind == TrayEvent::Kind::click && event.state == TrayEvent::State::pressed &&
               (event.button == TrayEvent::Button::right ||
                (event.button == TrayEvent::Button::left && options.menu_on_left_click));
  if (opens) ++menu_opened;
}

void FakeTrayIcon::choose(const std::string& item_id) {
  for (auto& item : options.menu) {
    if (item->id() != item_id) continue;
    // Calls the menu hook directly, without going through the item's own handler. An unknown id
    // does nothing.
    if (options.on_menu_event) options.on_menu_event(item_id);
    return;
  }
}

// Reads only the PNG signature and the header's size, enough for tests to
// tell a good image from a broken one.
Result<Image> FakeTrays::decode_png(std::string_view bytes) {
  if (fail_decode) return err(*fail_decode);
  static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  // The 24 bytes are the signature (8), chunk length (4), chunk type (4), width (4) and height
  // (4), so both reads below stay in range.
  if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
    return err("not a PNG image");
  auto be32 = [&](std::size_t at) {
    // Going through unsigned char stops a byte of 0x80 or more from turning negative. Bytes 0, 0,
    // 1, 0 give 256.
    return int((unsigned char)bytes[at]) << 24 | int((unsigned char)bytes[at + 1]) << 16 |
           int((unsigned char)bytes[at + 2]) << 8 | int((unsigned char)bytes[at + 3]);
  };
  Image image;
  image.width = be32(16);
  image.height = be32(20);
  // The pixels are all zero, four bytes each: a 2x3 image gets 24 bytes.
  image.rgba.assign(std::size_t(image.width) * std::size_t(image.height) * 4, 0);
  return image;
}

Result<TrayIcon*> FakeTrays::build(TrayOptions options) {
  if (fail_build) return err(*fail_build);
  // Copied before options is moved into the icon, because the map key is needed afterwards.
  std::string id = options.id;
  auto icon = std::make_unique<FakeTrayIcon>(std::move(options));
  TrayIcon* raw = icon.get();
  icons_[id] = std::move(icon);
  return raw;
}

TrayIcon* FakeTrays::find(const std::string& id) { return icon(id); }

FakeTrayIcon* FakeTrays::icon(const std::string& id) const {
  auto it = icons_.find(id);
  return it == icons_.end() ? nullptr : it->second.get();
}

}  // namespace rdz::platform::fake
