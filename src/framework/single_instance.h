#pragma once
// One running copy per user: the first launch listens on a local socket; a
// later launch hands its links to it and ends.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/result.h"
#include "platform/platform.h"

namespace rdz::framework {

class SingleInstance {
 public:
  using OnSecondLaunch = std::function<void(std::vector<std::string> links)>;

  ~SingleInstance();

  // Where the socket lives for this identifier and user.
  static std::string socket_path(const std::string& identifier);

  // Tries to hand `links` to a running copy. True when one took them: this
  // process should end. False when none answers (this one carries on).
  static bool forward(const std::string& path, const std::vector<std::string>& links);

  // Becomes the running copy: later launches reach on_second_launch on the
  // main loop. Only connections from the same user are heard.
  static Result<std::unique_ptr<SingleInstance>> listen(const std::string& path, platform::Platform& platform,
                                                        OnSecondLaunch on_second_launch);

 private:
  SingleInstance(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

}  // namespace rdz::framework
