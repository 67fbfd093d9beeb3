/*
 * Simulates key grabs with a map from accelerator to handler, which press calls directly.
 */
#include "platform/fake/fake_global_keys.h"

namespace rdz::platform::fake {

Status FakeGlobalKeys::grab(const std::string& accelerator, Pressed pressed) {
  // A combination already grabbed here is refused like one taken elsewhere, and its first handler
  // stays.
  if (taken_elsewhere.count(accelerator) || grabs_.count(accelerator))
    return err("another program holds " + accelerator);
  grabs_[accelerator] = std::move(pressed);
  return ok();
}

void FakeGlobalKeys::ungrab(const std::string& accelerator) { grabs_.erase(accelerator); }

bool FakeGlobalKeys::press(const std::string& accelerator) {
  auto it = grabs_.find(accelerator);
  if (it == grabs_.end()) return false;
  auto pressed = it->second;  // the handler may ungrab
  pressed();
  return true;
}

}  // namespace rdz::platform::fake
