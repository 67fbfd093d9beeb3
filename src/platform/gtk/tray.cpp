// GtkStatusIcon lives in an XEmbed tray (a system-tray host on the panel).
// It is deprecated in GTK 3 but remains the only toolkit tray that reports
// both mouse buttons and the icon's rectangle. It cannot show text beside
// the icon, so a title goes into the tooltip, under the tooltip's own text.
#include "platform/gtk/tray.h"

#include <gtk/gtk.h>

#include <map>
#include <string>
#include <utility>

#include "platform/gtk/desktop_services.h"

G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace rdz::platform::gtk {
namespace {

// The pixels as a pixbuf; a template image takes the theme's text colour,
// so the glyph reads on light and dark panels alike.
GdkPixbuf* to_pixbuf(const Image& image, bool as_template) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height);
  if (!pixbuf) return nullptr;
  GdkRGBA fg{0, 0, 0, 1};
  if (as_template) {
    GtkStyleContext* style = gtk_style_context_new();
    GtkWidgetPath* path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_LABEL);
    gtk_style_context_set_path(style, path);
    gtk_style_context_get_color(style, GTK_STATE_FLAG_NORMAL, &fg);
    gtk_widget_path_unref(path);
    g_object_unref(style);
  }
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  guchar* out = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* in = &image.rgba[(std::size_t(y) * image.width + x) * 4];
      guchar* px = out + y * stride + x * 4;
      if (as_template) {
        px[0] = guchar(fg.red * 255);
        px[1] = guchar(fg.green * 255);
        px[2] = guchar(fg.blue * 255);
      } else {
        px[0] = in[0];
        px[1] = in[1];
        px[2] = in[2];
      }
      px[3] = in[3];
    }
  }
  return pixbuf;
}

Error fail(const char* what, GError* error) {
  std::string text = std::string(what) + (error ? error->message : "unknown error");
  if (error) g_error_free(error);
  return err(text);
}

class GtkTrayIcon : public TrayIcon {
 public:
  explicit GtkTrayIcon(TrayOptions options)
      : options_(std::move(options)), tooltip_(options_.tooltip), template_(options_.icon_as_template) {
    icon_ = gtk_status_icon_new();
    gtk_status_icon_set_name(icon_, options_.id.c_str());
    gtk_status_icon_set_title(icon_, options_.tooltip.c_str());
    (void)apply_icon();
    apply_tooltip();

    menu_ = gtk_menu_new();
    g_object_ref_sink(menu_);
    for (auto& item : options_.menu) {
      if (GtkWidget* widget = menu_item_widget(*item)) gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
      item->on_chosen([this](const std::string& id) {
        if (options_.on_menu_event) options_.on_menu_event(id);
      });
    }

    g_signal_connect(icon_, "button-press-event", G_CALLBACK(&GtkTrayIcon::on_press), this);
    g_signal_connect(icon_, "button-release-event", G_CALLBACK(&GtkTrayIcon::on_release), this);
    g_signal_connect(icon_, "popup-menu", G_CALLBACK(&GtkTrayIcon::on_popup_menu), this);
    gtk_status_icon_set_visible(icon_, TRUE);
  }

  ~GtkTrayIcon() override {
    for (auto& item : options_.menu) item->on_chosen(nullptr);
    g_signal_handlers_disconnect_by_data(icon_, this);
    g_object_unref(icon_);
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }

  const std::string& id() const override { return options_.id; }

  Status set_title(const std::string& title) override {
    title_ = title;
    apply_tooltip();
    return ok();
  }
  Status set_tooltip(const std::string& tooltip) override {
    tooltip_ = tooltip;
    apply_tooltip();
    return ok();
  }
  Status set_icon(const Image& icon) override {
    options_.icon = icon;
    return apply_icon();
  }
  Status set_icon_as_template(bool on) override {
    template_ = on;
    return apply_icon();
  }

 private:
  Status apply_icon() {
    const Image& image = options_.icon;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
      return err("tray: the icon image is empty or malformed");
    GdkPixbuf* pixbuf = to_pixbuf(image, template_);
    if (!pixbuf) return err("tray: the icon image cannot be made");
    gtk_status_icon_set_from_pixbuf(icon_, pixbuf);
    g_object_unref(pixbuf);
    return ok();
  }

  void apply_tooltip() {
    std::string text = title_.empty() ? tooltip_ : tooltip_ + "\n" + title_;
    gtk_status_icon_set_tooltip_text(icon_, text.c_str());
  }

  TrayRect rect() const {
    GdkRectangle area{0, 0, 0, 0};
    GdkScreen* screen = nullptr;
    GtkOrientation orientation;
    TrayRect r;
    if (gtk_status_icon_get_geometry(icon_, &screen, &area, &orientation))
      r.rect = {double(area.x), double(area.y), double(area.width), double(area.height)};
    r.physical = false;  // GDK reports logical points
    return r;
  }

  static TrayEvent::Button button_of(guint button) {
    if (button == 3) return TrayEvent::Button::right;
    if (button == 2) return TrayEvent::Button::middle;
    return TrayEvent::Button::left;
  }

  void deliver(TrayEvent::Kind kind, guint button, TrayEvent::State state) {
    if (!options_.on_icon_event) return;
    TrayEvent event{kind, button_of(button), state, rect()};
    options_.on_icon_event(event);
  }

  void popup(guint button, guint32 time) {
    gtk_menu_popup(GTK_MENU(menu_), nullptr, nullptr, gtk_status_icon_position_menu, icon_, button, time);
  }

  static gboolean on_press(GtkStatusIcon*, GdkEventButton* e, gpointer data) {
    auto* self = static_cast<GtkTrayIcon*>(data);
    bool twice = e->type == GDK_2BUTTON_PRESS || e->type == GDK_3BUTTON_PRESS;
    self->deliver(twice ? TrayEvent::Kind::double_click : TrayEvent::Kind::click, e->button,
                  TrayEvent::State::pressed);
    bool menu_button = gdk_event_triggers_context_menu(reinterpret_cast<GdkEvent*>(e)) ||
                       (e->button == 1 && self->options_.menu_on_left_click);
    if (menu_button && e->type == GDK_BUTTON_PRESS) self->popup(e->button, e->time);
    // Handled here, so the icon's own activate and popup-menu do not run too.
    return TRUE;
  }

  static gboolean on_release(GtkStatusIcon*, GdkEventButton* e, gpointer data) {
    static_cast<GtkTrayIcon*>(data)->deliver(TrayEvent::Kind::click, e->button, TrayEvent::State::released);
    return TRUE;
  }

  // The keyboard's menu key on a focused tray icon.
  static void on_popup_menu(GtkStatusIcon*, guint button, guint time, gpointer data) {
    static_cast<GtkTrayIcon*>(data)->popup(button, time);
  }

  TrayOptions options_;
  std::string tooltip_;
  std::string title_;
  bool template_;
  GtkStatusIcon* icon_ = nullptr;
  GtkWidget* menu_ = nullptr;
};

class GtkTrays : public Trays {
 public:
  Result<Image> decode_png(std::string_view bytes) override { return gtk::decode_png(bytes); }

  Result<TrayIcon*> build(TrayOptions options) override {
    if (options.id.empty()) return err("tray: an icon needs an id");
    std::string id = options.id;
    auto icon = std::make_unique<GtkTrayIcon>(std::move(options));
    TrayIcon* raw = icon.get();
    icons_[id] = std::move(icon);
    return raw;
  }

  TrayIcon* find(const std::string& id) override {
    auto it = icons_.find(id);
    return it == icons_.end() ? nullptr : it->second.get();
  }

 private:
  std::map<std::string, std::unique_ptr<GtkTrayIcon>> icons_;
};

}  // namespace

std::unique_ptr<Trays> make_trays() { return std::make_unique<GtkTrays>(); }

Result<Image> decode_png(std::string_view bytes) {
  GError* error = nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", &error);
  if (!loader) return fail("tray: no PNG loader: ", error);
  bool written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()),
                                         bytes.size(), &error);
  bool closed = gdk_pixbuf_loader_close(loader, written ? &error : nullptr);
  if (!written || !closed) {
    g_object_unref(loader);
    return fail("tray: decoding the icon failed: ", error);
  }
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
  if (!pixbuf) {
    g_object_unref(loader);
    return err("tray: decoding the icon failed");
  }
  GdkPixbuf* rgba = gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
  g_object_unref(loader);
  if (!rgba) return err("tray: decoding the icon failed");

  Image image;
  image.width = gdk_pixbuf_get_width(rgba);
  image.height = gdk_pixbuf_get_height(rgba);
  image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
  int stride = gdk_pixbuf_get_rowstride(rgba);
  const guchar* in = gdk_pixbuf_read_pixels(rgba);
  for (int y = 0; y < image.height; ++y)
    std::copy_n(in + y * stride, std::size_t(image.width) * 4, &image.rgba[std::size_t(y) * image.width * 4]);
  g_object_unref(rgba);
  return image;
}

}  // namespace rdz::platform::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
