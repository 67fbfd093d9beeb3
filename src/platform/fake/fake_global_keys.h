#pragma once
// Key grabs for the unit tests: held combinations, a test that presses one,
// and combinations another program holds.

#include <map>
#include <set>
#include <string>

#include "platform/global_keys.h"

namespace rdz::platform::fake {

class FakeGlobalKeys : public GlobalKeys {
 public:
  Status grab(const std::string& accelerator, Pressed pressed) override;
  void ungrab(const std::string& accelerator) override;

  // Test controls.
  bool held(const std::string& accelerator) const { return grabs_.count(accelerator) > 0; }
  // Presses a held combination; false when nobody holds it here.
  bool press(const std::string& accelerator);
  std::set<std::string> taken_elsewhere;

 private:
  std::map<std::string, Pressed> grabs_;
};

}  // namespace rdz::platform::fake
