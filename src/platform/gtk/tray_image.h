#pragma once
// The tray icon's pixels as both desktop trays show them, as plain values
// (no GLib here, so the rules are tested on their own): an image must be
// whole, and a template image keeps only its alpha and takes the tint of the
// panel's text as its colour.

#include <cstdint>
#include <optional>

#include "base/result.h"
#include "platform/tray.h"

namespace rdz::platform::gtk {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

inline Result<Image> shown_pixels(const Image& image, std::optional<Rgb> tint) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
    return err("tray: the icon image is empty or malformed");
  Image out = image;
  if (tint)
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
      out.rgba[i] = tint->r;
      out.rgba[i + 1] = tint->g;
      out.rgba[i + 2] = tint->b;
    }
  return out;
}

}  // namespace rdz::platform::gtk
