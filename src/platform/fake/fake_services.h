#pragma once
// Scriptable stand-ins for the desktop services: the secret store, session
// signals, idle time and menus. Answers that the desktop gives later are
// posted to the fake main loop, so tests see them only after drain().

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app_menu.h"
#include "platform/fake/fake_platform.h"
#include "platform/idle.h"
#include "platform/secret_store.h"
#include "platform/session_signals.h"

namespace rdz::platform::fake {

class FakeSecretStore : public SecretStore {
 public:
  explicit FakeSecretStore(Platform& platform) : platform_(platform) {}

  void lookup(const std::string& service, const std::string& account, Found done) override;
  void store(const std::string& service, const std::string& account, const std::string& secret, Done done) override;
  void clear(const std::string& service, const std::string& account, Done done) override;

  // Test controls. Makes "lookup", "store" or "clear" fail with this text.
  void fail(const std::string& op, const std::string& text) { failures_[op] = text; }
  void heal(const std::string& op) { failures_.erase(op); }

  std::map<std::pair<std::string, std::string>, std::string> items;  // (service, account) -> secret

 private:
  std::optional<std::string> failure(const std::string& op) const;

  Platform& platform_;
  std::map<std::string, std::string> failures_;
};

class FakeSessionSignals : public SessionSignals {
 public:
  void watch(std::function<void(SessionChange)> on_change) override {
    handler_ = std::move(on_change);
    ++watches;
  }
  // Delivers a change as the desktop would; false when nobody watches.
  bool fire(SessionChange change) {
    if (!handler_) return false;
    handler_(change);
    return true;
  }
  int watches = 0;

 private:
  std::function<void(SessionChange)> handler_;
};

class FakeIdleClock : public IdleClock {
 public:
  Result<double> idle_seconds() override {
    if (failure) return err(*failure);
    return seconds;
  }
  double seconds = 0;
  std::optional<std::string> failure;
};

class FakeMenuItem : public MenuItem {
 public:
  FakeMenuItem(std::string id, std::string title, bool enabled)
      : id_(std::move(id)), title_(std::move(title)), enabled_(enabled) {}

  const std::string& id() const override { return id_; }
  std::string title() const override { return title_; }
  Status set_title(const std::string& title) override;
  bool enabled() const override { return enabled_; }
  void on_chosen(std::function<void(const std::string&)> handler) override { chosen_ = std::move(handler); }

  // Test controls.
  void choose() {
    if (chosen_) chosen_(id_);
  }
  std::optional<std::string> fail_set_title;

 private:
  std::string id_;
  std::string title_;
  bool enabled_;
  std::function<void(const std::string&)> chosen_;
};

class FakeMenu : public Menu {
 public:
  struct Node {
    std::string title;
    std::shared_ptr<MenuItem> item;     // set for an item
    std::unique_ptr<FakeMenu> submenu;  // set for a submenu
  };

  Result<std::vector<Entry>> entries() const override;
  Result<Menu*> submenu(std::size_t index) override;
  Status insert(std::size_t position, std::shared_ptr<MenuItem> item) override;

  // Test controls.
  FakeMenu& add_submenu(const std::string& title);
  void add_item(const std::string& id, const std::string& title);
  FakeMenu* fake_submenu(std::size_t index) const;
  std::vector<std::string> titles() const;  // this level's entries, current titles
  std::optional<std::string> fail_entries;
  std::optional<std::string> fail_insert;

  std::vector<Node> nodes;
};

class FakeMenus : public Menus {
 public:
  FakeMenus();

  Result<std::shared_ptr<MenuItem>> create_item(const std::string& id, const std::string& title, bool enabled) override;
  Result<std::unique_ptr<Menu>> default_app_menu() override;
  Status install_app_menu(std::unique_ptr<Menu> menu) override;
  void on_app_menu_event(std::function<void(const std::string&)> handler) override { handler_ = std::move(handler); }

  // Test controls. The next default_app_menu() hands out this menu (by
  // default an application submenu "Rarederuza" and an "Edit" submenu).
  std::unique_ptr<FakeMenu> next_default;
  std::optional<std::string> fail_create;
  std::optional<std::string> fail_default;
  std::optional<std::string> fail_install;
  FakeMenu* installed() const { return installed_.get(); }
  bool has_handler() const { return static_cast<bool>(handler_); }
  // Delivers a menu event for an id, as a choice in the installed menu would.
  void deliver(const std::string& id) {
    if (handler_) handler_(id);
  }
  std::vector<std::shared_ptr<FakeMenuItem>> created;

 private:
  std::unique_ptr<FakeMenu> installed_;
  std::function<void(const std::string&)> handler_;
};

}  // namespace rdz::platform::fake
