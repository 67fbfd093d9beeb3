/*
 * Secret-store calls are settled at once and only their answers are posted, so a change to items
 * is visible before its callback runs. Menus are trees of nodes, each showing either an item or a
 * submenu. FakeMenus hands a tree to the caller through default_app_menu() and takes ownership of
 * one through install_app_menu(). Injected failures are tested before any stored state changes.
 */
#include "platform/fake/fake_services.h"

namespace rdz::platform::fake {

std::optional<std::string> FakeSecretStore::failure(const std::string& op) const {
  auto it = failures_.find(op);
  if (it == failures_.end()) return std::nullopt;
  return it->second;
}

void FakeSecretStore::lookup(const std::string& service, const std::string& account, Found done) {
  // A missing entry is a success holding nullopt; only an injected failure gives an error.
  Result<std::optional<std::string>> answer = std::optional<std::string>{};
  if (auto f = failure("lookup")) {
    answer = err(*f);
  } else if (auto it = items.find({service, account}); it != items.end()) {
    answer = std::optional<std::string>{it->second};
  }
  // The lambda is mutable so that it can move the stored answer into done.
  platform_.post_main([done = std::move(done), answer = std::move(answer)]() mutable { done(std::move(answer)); });
}

void FakeSecretStore::store(const std::string& service, const std::string& account, const std::string& secret,
                            Done done) {
  // Left untouched, the default Status is the success answer.
  Status answer;
  if (auto f = failure("store")) answer = err(*f);
  else items[{service, account}] = secret;
  platform_.post_main([done = std::move(done), answer]() { done(answer); });
}

void FakeSecretStore::clear(const std::string& service, const std::string& account, Done done) {
  Status answer;
  if (auto f = failure("clear")) answer = err(*f);
  else items.erase({service, account});
  platform_.post_main([done = std::move(done), answer]() { done(answer); });
}

Status FakeMenuItem::set_title(const std::string& title) {
  if (fail_set_title) return err(*fail_set_title);
  title_ = title;
  return ok();
}

Result<std::vector<Menu::Entry>> FakeMenu::entries() const {
  if (fail_entries) return err(*fail_entries);
  std::vector<Entry> out;
  // An item's title is read from the item itself, so a later set_title() shows up here; the node's
  // own title serves submenus.
  for (const auto& node : nodes) out.push_back({node.item ? node.item->title() : node.title, node.submenu != nullptr});
  return out;
}

Result<Menu*> FakeMenu::submenu(std::size_t index) {
  if (index >= nodes.size() || !nodes[index].submenu) return err("no submenu at that position");
  // The menu keeps ownership; the caller only borrows the pointer.
  return static_cast<Menu*>(nodes[index].submenu.get());
}

Status FakeMenu::insert(std::size_t position, std::shared_ptr<MenuItem> item) {
  if (fail_insert) return err(*fail_insert);
  // A position equal to the size appends: with three nodes, 3 is accepted and 4 is an error.
  if (position > nodes.size()) return err("position is past the end of the menu");
  Node node;
  node.item = std::move(item);
  nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(position), std::move(node));
  return ok();
}

FakeMenu& FakeMenu::add_submenu(const std::string& title) {
  Node node;
  node.title = title;
  node.submenu = std::make_unique<FakeMenu>();
  nodes.push_back(std::move(node));
  // The submenu lives on the heap, so this reference survives nodes growing, though not removal of
  // its node.
  return *nodes.back().submenu;
}

void FakeMenu::add_item(const std::string& id, const std::string& title) {
  Node node;
  node.item = std::make_shared<FakeMenuItem>(id, title, true);
  nodes.push_back(std::move(node));
}

FakeMenu* FakeMenu::fake_submenu(std::size_t index) const {
  if (index >= nodes.size()) return nullptr;
  return nodes[index].submenu.get();
}

std::vector<std::string> FakeMenu::titles() const {
  std::vector<std::string> out;
  for (const auto& node : nodes) out.push_back(node.item ? node.item->title() : node.title);
  return out;
}

FakeMenus::FakeMenus() {
  next_default = std::make_unique<FakeMenu>();
  auto& app = next_default->add_submenu("Rarederuza");
  app.add_item("about", "About Rarederuza");
  app.add_item("hide", "Hide Rarederuza");
  app.add_item("quit", "Quit Rarederuza");
  auto& edit = next_default->add_submenu("Edit");
  edit.add_item("copy", "Copy");
}

Result<std::shared_ptr<MenuItem>> FakeMenus::create_item(const std::string& id, const std::string& title,
                                                         bool enabled) {
  if (fail_create) return err(*fail_create);
  auto item = std::make_shared<FakeMenuItem>(id, title, enabled);
  // The test shares the item with the caller, so it can choose() it or make its set_title() fail.
  created.push_back(item);
  return std::shared_ptr<MenuItem>(item);
}

Result<std::unique_ptr<Menu>> FakeMenus::default_app_menu() {
  if (fail_default) return err(*fail_default);
  // Moving next_default out leaves it null, so a later call gets an empty menu unless the test
  // sets another.
  auto menu = next_default ? std::move(next_default) : std::make_unique<FakeMenu>();
  return std::unique_ptr<Menu>(std::move(menu));
}

Status FakeMenus::install_app_menu(std::unique_ptr<Menu> menu) {
  if (fail_install) return err(*fail_install);
  // The cast is unchecked, so the menu must be a FakeMenu. The reset destroys the menu installed
  // before.
  installed_.reset(static_cast<FakeMenu*>(menu.release()));
  return ok();
}

}  // namespace rdz::platform::fake
