// GtkStatusIcon lives in an XEmbed tray (a system-tray host on the panel).
// It is deprecated in GTK 3 but remains the only toolkit tray that reports
// both mouse buttons and the icon's rectangle. It cannot show text beside
// the icon, so a title goes into the tooltip, under the tooltip's own text.
#include "platform/gtk/tray.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/gtk/desktop_services.h"
#include "platform/gtk/owned.h"

// Shows tray icons through GtkStatusIcon and turns its mouse events into TrayEvents. Each icon
// builds a GTK menu from the option's items, and choices there reach on_menu_event through the
// items' callbacks. Button presses and releases go through deliver() to on_icon_event, and a press
// may then open the menu as well. The setters store the new value and reapply the icon image or
// the tooltip from it.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace rdz::platform::gtk {
namespace {

// The pixels as a pixbuf, a template image tinted with the theme's text
// colour.
Result<GObjectPtr<GdkPixbuf>> to_pixbuf(const Image& image, bool as_template) {
  auto shown = shown_pixels(image, as_template ? std::optional(theme_text_colour()) : std::nullopt);
  if (!shown) return err(shown.error());
  GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, shown->width, shown->height));
  if (!pixbuf) return err("tray: the icon image cannot be made");
  // Rows of a pixbuf may be padded, so the copy goes row by row: at a width of 22 it moves 88
  // bytes and then steps by the stride.
  int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  guchar* out = gdk_pixbuf_get_pixels(pixbuf.get());
  for (int y = 0; y < shown->height; ++y)
    std::copy_n(&shown->rgba[std::size_t(y) * shown->width * 4], std::size_t(shown->width) * 4, out + y * stride);
  return pixbuf;
}

// The signal handlers and item callbacks hold `this`, so the object must not move; the destructor
// detaches them.
class GtkTrayIcon : public TrayIcon {
 public:
  explicit GtkTrayIcon(TrayOptions options)
      : options_(std::move(options)), tooltip_(options_.tooltip), template_(options_.icon_as_template) {
    icon_.reset(gtk_status_icon_new());
    gtk_status_icon_set_name(icon_.get(), options_.id.c_str());
    gtk_status_icon_set_title(icon_.get(), options_.tooltip.c_str());
    (void)apply_icon();
    apply_tooltip();

    // The floating reference is sunk so that menu_ owns the menu, which is never attached to a
    // parent widget here.
    menu_.reset(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
    for (auto& item : options_.menu) {
      if (GtkWidget* widget = menu_item_widget(*item)) gtk_menu_shell_append(GTK_MENU_SHELL(menu_.get()), widget);
      item->on_chosen([this](const std::string& id) {
        if (options_.on_menu_event) options_.on_menu_event(id);
      });
    }

    g_signal_connect(icon_.get(), "button-press-event", G_CALLBACK(&GtkTrayIcon::on_press), this);
    g_signal_connect(icon_.get(), "button-release-event", G_CALLBACK(&GtkTrayIcon::on_release), this);
    g_signal_connect(icon_.get(), "popup-menu", G_CALLBACK(&GtkTrayIcon::on_popup_menu), this);
    // Shown last, once image, tooltip, menu and handlers are in place.
    gtk_status_icon_set_visible(icon_.get(), TRUE);
  }

  ~GtkTrayIcon() override {
    // Callbacks and handlers are cut before the menu is destroyed, so nothing triggered by the
    // teardown reaches this object.
    for (auto& item : options_.menu) item->on_chosen(nullptr);
    g_signal_handlers_disconnect_by_data(icon_.get(), this);
    gtk_widget_destroy(menu_.get());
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
    auto pixbuf = to_pixbuf(options_.icon, template_);
    if (!pixbuf) return err(pixbuf.error());
    gtk_status_icon_set_from_pixbuf(icon_.get(), pixbuf->get());
    return ok();
  }

  // A tooltip "Mail" with the title "3 new" gives two lines; without a title no line break is
  // added.
  void apply_tooltip() {
    std::string text = title_.empty() ? tooltip_ : tooltip_ + "\n" + title_;
    gtk_status_icon_set_tooltip_text(icon_.get(), text.c_str());
  }

  // When GTK cannot tell the geometry, the rectangle keeps TrayRect's default and the event is
  // still delivered.
  TrayRect rect() const {
    GdkRectangle area{0, 0, 0, 0};
    GdkScreen* screen = nullptr;
    GtkOrientation orientation;
    TrayRect r;
    if (gtk_status_icon_get_geometry(icon_.get(), &screen, &area, &orientation))
      r.rect = {double(area.x), double(area.y), double(area.width), double(area.height)};
    r.physical = false;  // GDK reports logical points
    return r;
  }

  // GDK numbers the buttons 1 left, 2 middle, 3 right; any other number counts as left.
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

  // GTK's own positioning function places the menu next to the icon, which it receives as its user
  // data.
  void popup(guint button, guint32 time) {
    gtk_menu_popup(GTK_MENU(menu_.get()), nullptr, nullptr, gtk_status_icon_position_menu, icon_.get(), button, time);
  }

  static gboolean on_press(GtkStatusIcon*, GdkEventButton* e, gpointer data) {
    auto* self = static_cast<GtkTrayIcon*>(data);
    // GDK sends a double click's second press as an ordinary press and then as a 2BUTTON event, so
    // listeners get two clicks before the double_click.
    bool twice = e->type == GDK_2BUTTON_PRESS || e->type == GDK_3BUTTON_PRESS;
    self->deliver(twice ? TrayEvent::Kind::double_click : TrayEvent::Kind::click, e->button, TrayEvent::State::pressed);
    // Asks GDK for the platform's context-menu gesture rather than testing for button 3; the left
    // button joins in when the option says so.
    bool menu_button = gdk_event_triggers_context_menu(reinterpret_cast<GdkEvent*>(e)) ||
                       (e->button == 1 && self->options_.menu_on_left_click);
    // The type check keeps the extra event of a double click from opening the menu a second time.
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
  // Released by its smart pointer after the destructor's body has disconnected the handlers.
  GObjectPtr<GtkStatusIcon> icon_;
  GObjectPtr<GtkWidget> menu_;
};

// Sets no limit on the number of icons, and make_icon reports no errors.
class GtkTrays : public IconTrays {
 protected:
  Result<std::unique_ptr<TrayIcon>> make_icon(TrayOptions options) override {
    return std::unique_ptr<TrayIcon>(std::make_unique<GtkTrayIcon>(std::move(options)));
  }
};

}  // namespace

std::unique_ptr<Trays> make_trays() { return std::make_unique<GtkTrays>(); }

}  // namespace rdz::platform::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
