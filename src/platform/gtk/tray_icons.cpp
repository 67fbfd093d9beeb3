// What the XEmbed and StatusNotifierItem trays share.
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/gtk/owned.h"
#include "platform/gtk/tray.h"

namespace rdz::platform::gtk {

Result<Image> IconTrays::decode_png(std::string_view bytes) { return gtk::decode_png(bytes); }

Result<TrayIcon*> IconTrays::build(TrayOptions options) {
  if (options.id.empty()) return err("tray: an icon needs an id");
  // Copied first because options is moved into make_icon, and the id is still needed as the map
  // key.
  std::string id = options.id;
  auto icon = make_icon(std::move(options));
  if (!icon) return err(icon.error());
  TrayIcon* raw = icon->get();
  // Moving the unique_ptr leaves the icon at the same address, so raw stays valid. Building again
  // under a used id destroys the earlier icon, and pointers to it with it.
  icons_[id] = std::move(*icon);
  return raw;
}

TrayIcon* IconTrays::find(const std::string& id) {
  auto it = icons_.find(id);
  return it == icons_.end() ? nullptr : it->second.get();
}

Result<Image> decode_png(std::string_view bytes) {
  GErrorPtr error;
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", error.out()));
  if (!loader) return err("tray: no PNG loader: " + error.message());
  bool written =
      gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), error.out());
  // The loader must be closed before it is released, even after a failed write. In that case close
  // gets no error slot, because the first GError is already set and must not be overwritten.
  bool closed = gdk_pixbuf_loader_close(loader.get(), written ? error.out() : nullptr);
  if (!written || !closed) return err("tray: decoding the icon failed: " + error.message());
  // Borrowed from the loader, so it is not wrapped for release; the copy with alpha below is
  // owned.
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!pixbuf) return err("tray: decoding the icon failed");
  GObjectPtr<GdkPixbuf> rgba(gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0));
  if (!rgba) return err("tray: decoding the icon failed");

  Image image;
  image.width = gdk_pixbuf_get_width(rgba.get());
  image.height = gdk_pixbuf_get_height(rgba.get());
  image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
  int stride = gdk_pixbuf_get_rowstride(rgba.get());
  const guchar* in = gdk_pixbuf_read_pixels(rgba.get());
  // Source rows may be padded to stride, so each is copied separately: at width 22, 88 bytes are
  // taken, and row 2 lands at offset 176.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(in + y * stride, std::size_t(image.width) * 4, &image.rgba[std::size_t(y) * image.width * 4]);
  return image;
}

Rgb theme_text_colour() {
  GdkRGBA fg{0, 0, 0, 1};
  GObjectPtr<GtkStyleContext> style(gtk_style_context_new());
  Owned<GtkWidgetPath, gtk_widget_path_unref> path(gtk_widget_path_new());
  // No widget exists here, so a path holding a label type lets the theme's label rules match.
  gtk_widget_path_append_type(path.get(), GTK_TYPE_LABEL);
  gtk_style_context_set_path(style.get(), path.get());
  gtk_style_context_get_color(style.get(), GTK_STATE_FLAG_NORMAL, &fg);
  return {std::uint8_t(fg.red * 255), std::uint8_t(fg.green * 255), std::uint8_t(fg.blue * 255)};
}

}  // namespace rdz::platform::gtk
