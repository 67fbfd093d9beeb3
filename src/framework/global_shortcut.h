#pragma once
// System-wide shortcuts for pages: "global-shortcut|register" {shortcuts,
// handler}, "global-shortcut|unregister" {shortcuts} and
// "global-shortcut|is_registered" {shortcut}, served through the router
// (the permissions say which windows may). Each press goes to the page's
// channel as {shortcut, id, state "Pressed"}. A page's bindings end with the
// page: a reload or a lost web process lets their keys go.

#include <cstdint>
#include <map>
#include <string>

#include "framework/app.h"
#include "framework/bridge.h"
#include "platform/global_keys.h"

namespace rdz::framework {

// "Ctrl+Alt+H" as GTK writes it, "<Ctrl><Alt>H"; an error for anything that
// is not modifiers and then one key.
Result<std::string> gtk_accelerator(const std::string& shortcut);

class GlobalShortcut {
 public:
  GlobalShortcut(App& app, Events& events, platform::GlobalKeys& keys);
  ~GlobalShortcut();
  GlobalShortcut(const GlobalShortcut&) = delete;
  GlobalShortcut& operator=(const GlobalShortcut&) = delete;

  void add_to(Router& router);

 private:
  struct Binding {
    std::string window;
    std::int64_t channel;
    std::string accelerator;  // GTK's form
    std::uint32_t id;
  };

  void register_keys(Request& request);
  void unregister_keys(Request& request);
  void release(const std::string& shortcut);
  void drop_window(const std::string& window);

  Events& events_;
  platform::GlobalKeys& keys_;
  // By the shortcut as the page wrote it.
  std::map<std::string, Binding> bindings_;
  std::uint32_t next_id_ = 1;
};

}  // namespace rdz::framework
