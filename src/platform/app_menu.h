#pragma once
// Menus the program owns: items it makes and retitles, and the desktop's
// application menu where the desktop shows one.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"

namespace rdz::platform {

// One clickable entry. Whoever holds a handle retitles the very item that
// sits in its menu.
class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual const std::string& id() const = 0;
  virtual std::string title() const = 0;
  virtual Status set_title(const std::string& title) = 0;
  virtual bool enabled() const = 0;
  // Called with the item's id when the user chooses it; the menu that holds
  // the item sets this.
  virtual void on_chosen(std::function<void(const std::string& id)> handler) = 0;
};

class Menu {
 public:
  struct Entry {
    std::string title;
    bool submenu = false;
  };

  virtual ~Menu() = default;
  virtual Result<std::vector<Entry>> entries() const = 0;
  // The submenu at a top-level position.
  virtual Result<Menu*> submenu(std::size_t index) = 0;
  virtual Status insert(std::size_t position, std::shared_ptr<MenuItem> item) = 0;
};

class Menus {
 public:
  virtual ~Menus() = default;
  virtual Result<std::shared_ptr<MenuItem>> create_item(const std::string& id, const std::string& title,
                                                        bool enabled) = 0;
  // The desktop's default application menu; a menu without entries where the
  // desktop shows no application menu.
  virtual Result<std::unique_ptr<Menu>> default_app_menu() = 0;
  virtual Status install_app_menu(std::unique_ptr<Menu> menu) = 0;
  // Choices made in the installed application menu, by item id.
  virtual void on_app_menu_event(std::function<void(const std::string& id)> handler) = 0;
};

}  // namespace rdz::platform
