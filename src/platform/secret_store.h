#pragma once
// The desktop's secret store (the Secret Service on Linux): secrets kept per
// (service, account), outside the program's own files. Calls never block:
// every answer arrives later on the main loop, exactly once.

#include <functional>
#include <optional>
#include <string>

#include "base/result.h"

namespace rdz::platform {

class SecretStore {
 public:
  using Found = std::function<void(Result<std::optional<std::string>>)>;
  using Done = std::function<void(Status)>;

  virtual ~SecretStore() = default;

  // The secret as text; nullopt when no item exists. A secret that is not
  // valid UTF-8 is an error, not a value.
  virtual void lookup(const std::string& service, const std::string& account, Found done) = 0;
  // Creates the item or replaces the secret of the existing one.
  virtual void store(const std::string& service, const std::string& account, const std::string& secret, Done done) = 0;
  // Removes the item; an absent item is not an error.
  virtual void clear(const std::string& service, const std::string& account, Done done) = 0;
};

}  // namespace rdz::platform
