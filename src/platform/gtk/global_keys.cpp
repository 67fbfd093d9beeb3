#include "platform/gtk/global_keys.h"

#include <keybinder.h>

#include <map>

namespace rdz::platform::gtk {
namespace {

class KeybinderKeys : public GlobalKeys {
 public:
  KeybinderKeys() { keybinder_init(); }
  ~KeybinderKeys() override {
    for (auto& [accelerator, _] : grabs_) keybinder_unbind_all(accelerator.c_str());
  }

  Status grab(const std::string& accelerator, Pressed pressed) override {
    if (grabs_.count(accelerator)) return err(accelerator + " is already grabbed");
    // The entry's address is the handler's data; map nodes stay put.
    auto& entry = grabs_[accelerator];
    entry = std::move(pressed);
    // False when the accelerator does not parse or the X server refuses the
    // grab because another client holds it.
    if (!keybinder_bind_full(accelerator.c_str(), &on_key, &entry, nullptr)) {
      grabs_.erase(accelerator);
      return err("could not grab " + accelerator + ": another program holds it, or it is not a key");
    }
    return ok();
  }

  void ungrab(const std::string& accelerator) override {
    auto it = grabs_.find(accelerator);
    if (it == grabs_.end()) return;
    keybinder_unbind_all(accelerator.c_str());
    grabs_.erase(it);
  }

 private:
  static void on_key(const char*, void* data) {
    // A copy: the handler may let the grab go.
    Pressed pressed = *static_cast<Pressed*>(data);
    if (pressed) pressed();
  }

  std::map<std::string, Pressed> grabs_;
};

}  // namespace

std::unique_ptr<GlobalKeys> make_global_keys() { return std::make_unique<KeybinderKeys>(); }

}  // namespace rdz::platform::gtk
