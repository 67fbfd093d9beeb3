// A StatusNotifierItem: the tray item of desktops whose panel hosts items
// over D-Bus rather than XEmbed windows. The panel draws the icon, the
// tooltip and the menu (com.canonical.dbusmenu) itself and tells us only
// where a click landed, in root-window pixels, so clicks carry a zero-size
// rectangle at that point in physical pixels. Such panels show no text
// beside an icon either, so a title goes into the tooltip's body.
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/desktop_services.h"
#include "platform/gtk/owned.h"
#include "platform/gtk/sni_model.h"
#include "platform/gtk/tray.h"

// Exports one tray icon and its menu as two D-Bus objects and answers the panel's calls on them.
// start() renders the icon, registers both objects and then watches for the StatusNotifierWatcher,
// which is told the item's bus name when it appears. Clicks arrive in on_item_call and menu
// choices in on_menu_call, and both end in the callbacks held in the tray options. Menu replies
// are built from shown_, the snapshot that refresh_menu brings up to date and numbers with
// revision_. The fallback menu uses the deprecated gtk_menu_popup, hence the guard here.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace rdz::platform::gtk {
namespace {

// The registration call carries a bus name and no path, so the watcher has to find the item at
// this conventional one.
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
// Panels learn this path from the item's Menu property.
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
// Doubles as the interface name in the RegisterStatusNotifierItem call.
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr guint32 kDbusmenuVersion = 3;
// Bounds the RequestName call, which blocks, as well as the asynchronous registration with the
// watcher.
constexpr int kCallTimeoutMs = 2000;
// With this flag the bus refuses at once when another connection holds the name, instead of
// putting us in line for it.
constexpr guint32 kDoNotQueue = 4;    // RequestName flag
constexpr guint32 kPrimaryOwner = 1;  // RequestName reply

// GDBus checks incoming calls against this description before the handlers run. The format strings
// in on_item_call and on_menu_call rely on that, so a signature changed here must be changed there
// too, along with the reply that is built for it.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)xml";

// Parsed on the first call and kept for the life of the process, because the registered objects go
// on using its interface descriptions. A parse failure gives null, which start() turns into an
// error.
GDBusNodeInfo* introspection() {
  static GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  return info;
}

// ---- values as GVariants ----

GVariant* property_value(const sni::Property& p) {
  // The result is a floating reference, which the builder or g_variant_new that receives it takes
  // over.
  if (auto* text = std::get_if<std::string>(&p.value)) return g_variant_new_string(text->c_str());
  return g_variant_new_boolean(std::get<bool>(p.value));
}

// No properties still gives a valid empty a{sv}, since the builder is opened with the full type.
GVariant* properties_variant(const std::vector<sni::Property>& properties) {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("a{sv}"));
  for (const auto& p : properties) g_variant_builder_add(&b, "{sv}", p.name.c_str(), property_value(p));
  return g_variant_builder_end(&b);
}

// Recurses into the children, each boxed as a variant because dbusmenu's layout type cannot name
// itself. A leaf gets an empty av. sni::layout builds one level below the root, so the recursion
// stays shallow.
GVariant* node_variant(const sni::Node& node) {
  GVariantBuilder children;
  g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
  for (const auto& child : node.children) g_variant_builder_add(&children, "v", node_variant(child));
  return g_variant_new("(i@a{sv}@av)", node.id, properties_variant(node.properties), g_variant_builder_end(&children));
}

// No bytes means no pixmap at all: the array is then empty rather than holding a 0 by 0 entry,
// which is how the unused overlay, attention and tooltip icons are answered. Otherwise argb holds
// width * height * 4 bytes.
GVariant* pixmaps_variant(int width, int height, const std::vector<std::uint8_t>& argb) {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("a(iiay)"));
  if (!argb.empty())
    g_variant_builder_add(&b, "(ii@ay)", width, height,
                          g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1));
  return g_variant_builder_end(&b);
}

// A null or empty list gives an empty vector, which sni::wanted reads as a request for all
// properties.
std::vector<std::string> strings_of(const gchar* const* names) {
  std::vector<std::string> out;
  for (; names && *names; ++names) out.emplace_back(*names);
  return out;
}

// Copies the numbers out, so the result does not depend on the GVariant staying alive. An empty
// array gives an empty vector.
std::vector<std::int32_t> ints_of(GVariant* array) {
  gsize n = 0;
  const auto* data = static_cast<const gint32*>(g_variant_get_fixed_array(array, &n, sizeof(gint32)));
  return std::vector<std::int32_t>(data, data + n);
}

GVariant* ints_variant(const std::vector<std::int32_t>& ids) {
  return g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, ids.data(), ids.size(), sizeof(gint32));
}

// `this` is handed to GDBus, to the name watch, to the menu items and to their widgets' signals.
// The object must therefore stay at one address, and the destructor has to withdraw each of those
// before the memory goes.
class SniIcon : public TrayIcon {
 public:
  // Sets up state and menu hooks without touching the bus; nothing is visible to the panel until
  // start() succeeds.
  SniIcon(GDBusConnection* bus, TrayOptions options, std::string bus_name)
      : bus_(share(bus)),
        options_(std::move(options)),
        bus_name_(std::move(bus_name)),
        tooltip_(options_.tooltip),
        template_(options_.icon_as_template) {
    // The Id property is the program's name, with the tray option's id as the fallback when GLib
    // has none or an empty one.
    const char* program = g_get_prgname();
    item_id_ = program && *program ? program : options_.id;
    // Taken before the change signals are connected, so the first change has a state to be
    // compared with.
    shown_ = entries();
    // This route serves choices made in our own popup menu; those made in the panel's menu come
    // through choose() instead. Both end in on_menu_event.
    for (auto& item : options_.menu) {
      item->on_chosen([this](const std::string& id) {
        if (options_.on_menu_event) options_.on_menu_event(id);
      });
      // A retitled update item reaches the panel's menu at once.
      if (GtkWidget* widget = menu_item_widget(*item)) {
        // Swapped, so that the handler receives `this` as its first argument and can ignore the
        // widget and the property that changed.
        g_signal_connect_swapped(widget, "notify::label", G_CALLBACK(&SniIcon::on_item_changed), this);
        g_signal_connect_swapped(widget, "notify::sensitive", G_CALLBACK(&SniIcon::on_item_changed), this);
      }
    }
  }

  ~SniIcon() override {
    // The watch goes first, so that no watcher appearing from here on can call back into this
    // object. Each id is zero if start() never got that far.
    if (watch_) g_bus_unwatch_name(watch_);
    if (item_registration_) g_dbus_connection_unregister_object(bus_.get(), item_registration_);
    if (menu_registration_) g_dbus_connection_unregister_object(bus_.get(), menu_registration_);
    // The items may be held elsewhere too, so their callbacks and signal handlers must not keep
    // pointing here. This also precedes the destruction of the popup, whose widgets could
    // otherwise still notify us.
    for (auto& item : options_.menu) {
      item->on_chosen(nullptr);
      if (GtkWidget* widget = menu_item_widget(*item)) g_signal_handlers_disconnect_by_data(widget, this);
    }
    if (popup_) gtk_widget_destroy(popup_.get());
  }

  // Exports the item and its menu, then registers with the watcher each
  // time one appears (a restarted panel starts a new one).
  Status start() {
    // Done before the objects are exported, so the first read of IconPixmap finds the pixels
    // ready. The NewIcon it would send is dropped by emit_item, as nothing is registered yet.
    if (auto s = apply_icon(); !s) return s;
    GDBusNodeInfo* info = introspection();
    if (!info) return err("tray: the StatusNotifierItem description does not parse");
    // Static because GDBus keeps the pointer and not a copy. The null entry is the property
    // setter: all properties are read-only.
    static const GDBusInterfaceVTable item_vtable{&SniIcon::on_item_call, &SniIcon::on_item_property, nullptr, {}};
    static const GDBusInterfaceVTable menu_vtable{&SniIcon::on_menu_call, &SniIcon::on_menu_property, nullptr, {}};
    GErrorPtr error;
    item_registration_ = g_dbus_connection_register_object(bus_.get(), kItemPath,
                                                           g_dbus_node_info_lookup_interface(info, kItemInterface),
                                                           &item_vtable, this, nullptr, error.out());
    // Skipped after a failure, so that `error` still describes the first registration and is not
    // passed in already set.
    if (item_registration_)
      menu_registration_ = g_dbus_connection_register_object(bus_.get(), kMenuPath,
                                                             g_dbus_node_info_lookup_interface(info, kMenuInterface),
                                                             &menu_vtable, this, nullptr, error.out());
    // One check covers both objects, because the menu's id also stays zero when the item's
    // registration failed. An item that did get exported is withdrawn by the destructor.
    if (!menu_registration_) return err("tray: exporting the StatusNotifierItem failed: " + error.message());
    // Last, because a watcher that hears of the item may query it straight away. The callback also
    // runs for a watcher that is already there, so the two cases need no separate code.
    watch_ = g_bus_watch_name_on_connection(bus_.get(), kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                            &SniIcon::on_watcher_appeared, nullptr, this, nullptr);
    return ok();
  }

  const std::string& id() const override { return options_.id; }

  // The title is shown as the tooltip's body and not as the item's Title property, hence
  // NewToolTip without NewTitle.
  Status set_title(const std::string& title) override {
    title_ = title;
    emit_item("NewToolTip");
    return ok();
  }
  // Two signals, because both the Title property and the tooltip's heading are read from tooltip_.
  Status set_tooltip(const std::string& tooltip) override {
    tooltip_ = tooltip;
    emit_item("NewTitle");
    emit_item("NewToolTip");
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
  // Converts the icon once and stores the bytes, so reading IconPixmap costs no new conversion.
  // NewIcon carries no data; it makes the panel read the property again, so pixmap_ has to be
  // replaced before it is sent.
  Status apply_icon() {
    auto argb = sni::argb32_network_order(options_.icon, template_ ? std::optional(theme_text_colour()) : std::nullopt);
    if (!argb) return err(argb.error());
    pixmap_ = std::move(*argb);
    emit_item("NewIcon");
    return ok();
  }

  // Reads the live items in menu order. An entry's index plus one is its id on the bus, so this
  // order has to match options_.menu.
  std::vector<sni::Entry> entries() const {
    std::vector<sni::Entry> out;
    for (const auto& item : options_.menu) out.push_back({item->title(), item->enabled()});
    return out;
  }

  // Sends what changed in the menu since the panel last heard of it.
  void refresh_menu() {
    // Runs on widget notifications as well as at the start of each menu call, so an unchanged menu
    // must send nothing and keep its revision.
    auto now = entries();
    if (now == shown_) return;
    // With "Open" and "Quit" shown and the second now "Exit", this holds item 2 alone, and
    // revision_ goes from 1 to 2 below.
    auto changed = sni::changed_items(shown_, now);
    // Snapshot and revision move on before the signals go out, so that a panel answering them with
    // GetLayout gets the new state under the announced number.
    shown_ = std::move(now);
    ++revision_;
    GVariantBuilder updated;
    g_variant_builder_init(&updated, G_VARIANT_TYPE("a(ia{sv})"));
    for (const auto& node : changed)
      g_variant_builder_add(&updated, "(i@a{sv})", node.id, properties_variant(node.properties));
    // The second array lists properties that were removed. Items keep the same set of properties,
    // so it is empty.
    emit_menu("ItemsPropertiesUpdated",
              g_variant_new("(a(ia{sv})@a(ias))", &updated, g_variant_new_array(G_VARIANT_TYPE("(ias)"), nullptr, 0)));
    // Naming the root as parent invalidates the whole layout, for panels that refetch it rather
    // than apply single properties.
    emit_menu("LayoutUpdated", g_variant_new("(ui)", revision_, sni::kRootId));
  }

  static void on_item_changed(gpointer data) { static_cast<SniIcon*>(data)->refresh_menu(); }

  // Sends to all listeners on the bus, without arguments. Before the item is exported this does
  // nothing, which lets the setters and apply_icon call it at any time.
  void emit_item(const char* signal) {
    if (item_registration_)
      g_dbus_connection_emit_signal(bus_.get(), nullptr, kItemPath, kItemInterface, signal, nullptr, nullptr);
  }
  void emit_menu(const char* signal, GVariant* args) {
    // Ownership is taken before the check, so the arguments are released even when the menu is not
    // exported and no signal is sent.
    auto owned = own_variant(args);
    if (menu_registration_)
      g_dbus_connection_emit_signal(bus_.get(), nullptr, kMenuPath, kMenuInterface, signal, owned.get(), nullptr);
  }

  // A press and a release, like a real click; the panel host reports the
  // click only once it is over.
  void click(TrayEvent::Button button, gint32 x, gint32 y) {
    // Without a listener neither half of the click is reported.
    if (!options_.on_icon_event) return;
    TrayRect rect{{double(x), double(y), 0, 0}, true};
    options_.on_icon_event(TrayEvent{TrayEvent::Kind::click, button, TrayEvent::State::pressed, rect});
    options_.on_icon_event(TrayEvent{TrayEvent::Kind::click, button, TrayEvent::State::released, rect});
  }

  // A host that draws no menu of its own asks us to show it at the click.
  void popup_menu(gint32 x, gint32 y) {
    // Built at the first request and reused after that, since a widget can sit in one menu at a
    // time. Items without a GTK widget are left out.
    if (!popup_) {
      popup_.reset(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
      for (auto& item : options_.menu)
        if (GtkWidget* widget = menu_item_widget(*item)) gtk_menu_shell_append(GTK_MENU_SHELL(popup_.get()), widget);
    }
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = display ? gdk_display_get_monitor_at_point(display, x, y) : nullptr;
    int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    // The panel's point is in physical pixels while GTK places menus in logical ones. At scale 2
    // the point (301, 40) becomes (150, 20). The lower bound of 1 rules out a division by zero.
    popup_at_ = {x / std::max(scale, 1), y / std::max(scale, 1)};
    // Button 0 and the current time stand in for a mouse event, as the D-Bus call brings nothing
    // but a position.
    gtk_menu_popup(GTK_MENU(popup_.get()), nullptr, nullptr, &SniIcon::position_popup, this, 0, GDK_CURRENT_TIME);
  }

  // GTK calls this while it places the menu, so the point travels through popup_at_, which
  // popup_menu sets just before.
  static void position_popup(GtkMenu*, gint* x, gint* y, gboolean* push_in, gpointer data) {
    auto* self = static_cast<SniIcon*>(data);
    *x = self->popup_at_.first;
    *y = self->popup_at_.second;
    *push_in = TRUE;
  }

  // The id must have passed is_item: id 2 reads options_.menu[1], and 0 would index far outside
  // the vector. A click on a disabled item is dropped here, whatever the panel let through.
  void choose(std::int32_t id) {
    const auto& item = options_.menu[std::size_t(id - 1)];
    if (item->enabled() && options_.on_menu_event) options_.on_menu_event(item->id());
  }

  // Unlike sni::has_item this rejects the root, which exists but cannot be chosen. With three
  // items, 1 to 3 pass while 0 and 4 do not.
  bool is_item(std::int32_t id) const { return id > 0 && std::size_t(id) <= options_.menu.size(); }

  // ---- org.kde.StatusNotifierItem ----

  static void on_item_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<SniIcon*>(data);
    std::string name = method;
    // Answered first: what a click starts (a quit) may outlive the call.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    // Its arguments are a number and a string, so it must leave before the "(ii)" below is applied
    // to them.
    if (name == "Scroll") return;
    gint32 x = 0, y = 0;
    g_variant_get(params, "(ii)", &x, &y);
    if (name == "Activate") {
      self->click(TrayEvent::Button::left, x, y);
    } else if (name == "SecondaryActivate") {
      self->click(TrayEvent::Button::middle, x, y);
    } else if (name == "ContextMenu") {
      // The listener hears of the right click first, then the menu opens at the same point.
      self->click(TrayEvent::Button::right, x, y);
      self->popup_menu(x, y);
    }
  }

  // Each read returns a new value that GDBus takes over. An unknown name returns null, and then
  // `error` has to be set.
  static GVariant* on_item_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                                    GError** error, gpointer data) {
    auto* self = static_cast<SniIcon*>(data);
    std::string name = property;
    if (name == "Category") return g_variant_new_string("ApplicationStatus");
    if (name == "Id") return g_variant_new_string(self->item_id_.c_str());
    // The tooltip text, not title_: the caller's title appears in the ToolTip property below.
    if (name == "Title") return g_variant_new_string(self->tooltip_.c_str());
    if (name == "Status") return g_variant_new_string("Active");
    if (name == "WindowId") return g_variant_new_int32(0);
    if (name == "IconPixmap")
      return pixmaps_variant(self->options_.icon.width, self->options_.icon.height, self->pixmap_);
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return pixmaps_variant(0, 0, {});
    if (name == "IconName" || name == "OverlayIconName" || name == "AttentionIconName" || name == "AttentionMovieName")
      return g_variant_new_string("");
    // The fields are icon name, icon pixmaps, heading and body. The icon is left empty, tooltip_
    // is the heading and title_ the body.
    if (name == "ToolTip")
      return g_variant_new("(s@a(iiay)ss)", "", pixmaps_variant(0, 0, {}), self->tooltip_.c_str(),
                           self->title_.c_str());
    // False tells the panel that a primary click is meant for Activate and should not simply open
    // the menu.
    if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    if (name == "Menu") return g_variant_new_object_path(kMenuPath);
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    return nullptr;
  }

  // ---- com.canonical.dbusmenu ----

  static void on_menu_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<SniIcon*>(data);
    std::string name = method;
    // Whatever the panel asks for, it gets the items as they stand now.
    self->refresh_menu();
    // Layout and revision come from the state refreshed above, so the number in the reply belongs
    // to exactly this layout.
    if (name == "GetLayout") {
      gint32 parent = 0, depth = 0;
      const gchar** names = nullptr;
      // "^a&s" allocates the array but borrows its strings from `params`. Only the array is freed,
      // therefore, and strings_of copies the text.
      g_variant_get(params, "(ii^a&s)", &parent, &depth, &names);
      Owned<const gchar*, g_free> names_held(names);
      auto node = sni::layout(self->shown_, parent, depth, strings_of(names));
      if (!node) return no_item(invocation, parent);
      g_dbus_method_invocation_return_value(invocation,
                                            g_variant_new("(u@(ia{sv}av))", self->revision_, node_variant(*node)));
    } else if (name == "GetGroupProperties") {
      GVariant* ids_v = nullptr;
      const gchar** names = nullptr;
      g_variant_get(params, "(@ai^a&s)", &ids_v, &names);
      GVariantPtr ids_held(ids_v);
      Owned<const gchar*, g_free> names_held(names);
      std::vector<std::int32_t> ids = ints_of(ids_v);
      auto wanted = strings_of(names);
      // No ids asks for every item.
      if (ids.empty())
        for (std::size_t i = 0; i < self->shown_.size(); ++i) ids.push_back(std::int32_t(i + 1));
      GVariantBuilder out;
      g_variant_builder_init(&out, G_VARIANT_TYPE("a(ia{sv})"));
      // Ids the menu does not have are left out of the reply instead of failing the whole call.
      for (std::int32_t id : ids)
        if (sni::has_item(self->shown_, id))
          g_variant_builder_add(&out, "(i@a{sv})", id,
                                properties_variant(sni::properties_of(self->shown_, id, wanted)));
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &out));
    } else if (name == "GetProperty") {
      gint32 id = 0;
      const gchar* property = nullptr;
      g_variant_get(params, "(i&s)", &id, &property);
      if (!sni::has_item(self->shown_, id)) return no_item(invocation, id);
      // A list with one name yields at most one property, so found[0] is the one asked for. An
      // empty result means that the item lacks it.
      auto found = sni::properties_of(self->shown_, id, {property});
      if (found.empty())
        return g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                     "menu item %d has no property %s", id, property);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", property_value(found[0])));
    } else if (name == "Event") {
      gint32 id = 0;
      const gchar* event = nullptr;
      g_variant_get(params, "(i&svu)", &id, &event, nullptr, nullptr);
      if (!sni::has_item(self->shown_, id)) return no_item(invocation, id);
      // Other events, such as hovering, and clicks on the root are accepted and answered but have
      // no effect.
      bool clicked = std::string(event) == "clicked" && self->is_item(id);
      // The reply precedes the choice for the same reason as in on_item_call: the choice may end
      // the program.
      g_dbus_method_invocation_return_value(invocation, nullptr);
      if (clicked) self->choose(id);
    } else if (name == "EventGroup") {
      GVariantIter* events = nullptr;
      g_variant_get(params, "(a(isvu))", &events);
      Owned<GVariantIter, g_variant_iter_free> events_held(events);
      // Clicks are collected first and carried out after the reply. With three items, clicks on 2
      // and 9 are answered with the error list [9], and then item 2 is chosen.
      std::vector<std::int32_t> clicked, unknown;
      gint32 id = 0;
      const gchar* event = nullptr;
      while (g_variant_iter_next(events, "(i&svu)", &id, &event, nullptr, nullptr)) {
        if (!sni::has_item(self->shown_, id)) unknown.push_back(id);
        else if (std::string(event) == "clicked" && self->is_item(id)) clicked.push_back(id);
      }
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai)", ints_variant(unknown)));
      for (std::int32_t c : clicked) self->choose(c);
    } else if (name == "AboutToShow") {
      gint32 id = 0;
      g_variant_get(params, "(i)", &id);
      if (!sni::has_item(self->shown_, id)) return no_item(invocation, id);
      // No update is needed, because refresh_menu at the top has already announced whatever had
      // changed.
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else if (name == "AboutToShowGroup") {
      GVariant* ids_v = nullptr;
      g_variant_get(params, "(@ai)", &ids_v);
      GVariantPtr ids_held(ids_v);
      // The first list of the reply stays empty for the same reason as in AboutToShow; the second
      // names the ids that do not exist.
      std::vector<std::int32_t> unknown;
      for (std::int32_t id : ints_of(ids_v))
        if (!sni::has_item(self->shown_, id)) unknown.push_back(id);
      g_dbus_method_invocation_return_value(invocation,
                                            g_variant_new("(@ai@ai)", ints_variant({}), ints_variant(unknown)));
    } else {
      g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "no method %s",
                                            method);
    }
  }

  // Ends the call with an error, so a caller has to return right after it and must not answer the
  // invocation again.
  static void no_item(GDBusMethodInvocation* invocation, gint32 id) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "no menu item %d", id);
  }

  // These values do not depend on the icon, so the user data goes unused. The text direction is
  // read anew at each request.
  static GVariant* on_menu_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                                    GError** error, gpointer) {
    std::string name = property;
    if (name == "Version") return g_variant_new_uint32(kDbusmenuVersion);
    if (name == "TextDirection")
      return g_variant_new_string(gtk_widget_get_default_direction() == GTK_TEXT_DIR_RTL ? "rtl" : "ltr");
    if (name == "Status") return g_variant_new_string("normal");
    if (name == "IconThemePath") return g_variant_new_strv(nullptr, 0);
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    return nullptr;
  }

  // ---- the watcher ----

  static void on_watcher_appeared(GDBusConnection* bus, const gchar*, const gchar*, gpointer data) {
    // Runs again for each new watcher, which knows nothing of earlier registrations.
    auto* self = static_cast<SniIcon*>(data);
    g_dbus_connection_call(bus, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", self->bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
                           kCallTimeoutMs, nullptr, &SniIcon::on_registered, nullptr);
  }

  // Gets no pointer to the icon, since the reply may arrive after the icon is gone. A refusal is
  // logged and otherwise ignored; the item stays exported for the next watcher.
  static void on_registered(GObject* source, GAsyncResult* result, gpointer) {
    GErrorPtr error;
    GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
    if (error) std::cerr << "tray: the StatusNotifierWatcher did not take the item: " << error.message() << "\n";
  }

  GObjectPtr<GDBusConnection> bus_;
  // Holds the menu items and the callbacks for as long as the item is exported.
  TrayOptions options_;
  std::string bus_name_;
  std::string item_id_;
  // Starts as the option's tooltip; set_tooltip changes this copy and leaves the option alone.
  std::string tooltip_;
  std::string title_;
  bool template_;
  std::vector<std::uint8_t> pixmap_;
  // The menu as the panel was last told of it, against which refresh_menu compares the live items.
  std::vector<sni::Entry> shown_;
  // Grows by one with each change that refresh_menu announces.
  guint32 revision_ = 1;
  // Zero in this id and the next two means not registered, which the emitters and the destructor
  // test.
  guint item_registration_ = 0;
  guint menu_registration_ = 0;
  guint watch_ = 0;
  // Empty until a host first calls ContextMenu.
  GObjectPtr<GtkWidget> popup_;
  // In logical pixels, already divided by the monitor's scale.
  std::pair<int, int> popup_at_{0, 0};
};

// The name the watcher is told: a well-known one in the usual form, or the
// connection's own unique name if that cannot be had.
std::string own_item_name(GDBusConnection* bus, int serial) {
  // Process 4242 with serial 1 asks for "org.kde.StatusNotifierItem-4242-1".
  std::string name = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(serial);
  // Blocks until the bus replies or the timeout passes. No error is collected: a failed call gives
  // no reply, `answer` stays 0 and the unique name is used.
  GVariantPtr reply(g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName",
                                                g_variant_new("(su)", name.c_str(), kDoNotQueue), G_VARIANT_TYPE("(u)"),
                                                G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr));
  guint32 answer = 0;
  if (reply) g_variant_get(reply.get(), "(u)", &answer);
  if (answer == kPrimaryOwner) return name;
  return g_dbus_connection_get_unique_name(bus);
}

// Shares the bus connection with the icon it makes; each holds a reference of its own.
class SniTrays : public IconTrays {
 public:
  explicit SniTrays(GDBusConnection* bus) : bus_(share(bus)) {}

 protected:
  Result<std::unique_ptr<TrayIcon>> make_icon(TrayOptions options) override {
    // One bus object path per connection: a second item would need paths
    // of its own, and the program has one.
    if (icon_count() > 0) return err("tray: this tray holds one item");
    auto icon = std::make_unique<SniIcon>(bus_.get(), std::move(options), own_item_name(bus_.get(), 1));
    // Returning here destroys the icon, and its destructor takes back whatever start() had already
    // registered.
    if (auto s = icon->start(); !s) return err(s.error());
    return std::unique_ptr<TrayIcon>(std::move(icon));
  }

 private:
  GObjectPtr<GDBusConnection> bus_;
};

}  // namespace

std::unique_ptr<Trays> make_sni_trays(GDBusConnection* bus) { return std::make_unique<SniTrays>(bus); }

}  // namespace rdz::platform::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
