#pragma once
// System-wide key grabs: a key combination that reaches the program while
// another one has the keyboard. Accelerators are in GTK's form
// ("<Ctrl><Alt>H"). Presses arrive on the main loop.

#include <functional>
#include <string>

#include "base/result.h"

namespace rdz::platform {

class GlobalKeys {
 public:
  using Pressed = std::function<void()>;

  virtual ~GlobalKeys() = default;

  // Grabs the combination; an error when it cannot be parsed or another
  // program already holds it.
  virtual Status grab(const std::string& accelerator, Pressed pressed) = 0;
  // Lets it go; nothing happens when it was not grabbed.
  virtual void ungrab(const std::string& accelerator) = 0;
};

}  // namespace rdz::platform
