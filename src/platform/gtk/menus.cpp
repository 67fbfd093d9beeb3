// Menu items as GTK menu items. GTK 3 on X11 has no global application menu,
// so the default application menu here is empty and nothing is installed;
// the update item lives in the tray's menu, which puts our items' widgets in
// its own GtkMenu.
#include <gtk/gtk.h>

#include <string>
#include <utility>

#include "platform/gtk/desktop_services.h"
#include "platform/gtk/owned.h"

namespace rdz::platform::gtk {
namespace {

// Wraps a menu entry in a GtkMenuItem that the entry object holds a reference to, and answers
// requests for an application menu with an empty menu or an error. create_item hands the entry out
// as a plain MenuItem, and menu_item_widget later recovers its widget so that a GtkMenu can show
// it. A click travels from the widget's activate signal to the handler set through on_chosen,
// which receives the entry's id.
class GtkItem : public MenuItem {
 public:
  GtkItem(std::string id, const std::string& title, bool enabled) : id_(std::move(id)) {
    // A new widget starts with a floating reference. Sinking it gives this object a reference of
    // its own, so a menu that takes and later drops the widget does not destroy it under us.
    widget_.reset(GTK_WIDGET(g_object_ref_sink(gtk_menu_item_new_with_label(title.c_str()))));
    gtk_widget_set_sensitive(widget(), enabled);
    gtk_widget_show(widget());
    // chosen_ is looked up at each activation, so a handler may be set or replaced after
    // construction; until then a click does nothing.
    g_signal_connect(widget(), "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) {
                       auto* self = static_cast<GtkItem*>(data);
                       if (self->chosen_) self->chosen_(self->id_);
                     }),
                     this);
  }
  // A menu may keep the widget alive after this object is gone, so the handler holding the raw
  // this pointer must go first. widget_ is released only after this body has run.
  ~GtkItem() override { g_signal_handlers_disconnect_by_data(widget(), this); }

  const std::string& id() const override { return id_; }
  std::string title() const override {
    const gchar* label = gtk_menu_item_get_label(GTK_MENU_ITEM(widget()));
    return label ? label : "";
  }
  Status set_title(const std::string& title) override {
    gtk_menu_item_set_label(GTK_MENU_ITEM(widget()), title.c_str());
    return ok();
  }
  bool enabled() const override { return gtk_widget_get_sensitive(widget()); }
  void on_chosen(std::function<void(const std::string&)> handler) override { chosen_ = std::move(handler); }

  GtkWidget* widget() const { return widget_.get(); }

 private:
  std::string id_;
  GObjectPtr<GtkWidget> widget_;
  std::function<void(const std::string&)> chosen_;
};

class NoMenu : public Menu {
 public:
  Result<std::vector<Entry>> entries() const override { return std::vector<Entry>{}; }
  Result<Menu*> submenu(std::size_t) override { return err("this desktop has no application menu"); }
  Status insert(std::size_t, std::shared_ptr<MenuItem>) override { return err("this desktop has no application menu"); }
};

class GtkMenus : public Menus {
 public:
  Result<std::shared_ptr<MenuItem>> create_item(const std::string& id, const std::string& title,
                                                bool enabled) override {
    return std::shared_ptr<MenuItem>(std::make_shared<GtkItem>(id, title, enabled));
  }
  Result<std::unique_ptr<Menu>> default_app_menu() override {
    return std::unique_ptr<Menu>(std::make_unique<NoMenu>());
  }
  Status install_app_menu(std::unique_ptr<Menu>) override { return err("this desktop has no application menu"); }
  void on_app_menu_event(std::function<void(const std::string&)>) override {}
};

}  // namespace

std::unique_ptr<Menus> make_menus() { return std::make_unique<GtkMenus>(); }

GtkWidget* menu_item_widget(MenuItem& item) {
  // An item from another MenuItem implementation gives null. The widget returned is borrowed: the
  // item keeps its reference.
  auto* gtk_item = dynamic_cast<GtkItem*>(&item);
  return gtk_item ? gtk_item->widget() : nullptr;
}

}  // namespace rdz::platform::gtk
