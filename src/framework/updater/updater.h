#pragma once
// The updater facility behind "updater|check" and
// "updater|download_and_install" (main window only, by permission). The
// network, the signature check and the unpacking run on one worker thread;
// answers and progress come back through the main loop.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "framework/bridge.h"
#include "framework/updater/fetch.h"
#include "framework/updater/manifest.h"

namespace rdz::framework::updater {

inline constexpr const char* kNeedsInstalledCopy =
    "installing an update needs an installed copy of Rarederuza (make install)";

struct UpdaterOptions {
  std::string endpoint;    // the manifest's https address; empty turns checks off
  std::string public_key;  // the key setting (Base64 of the key file)
  std::string running_version;
  std::optional<std::string> install_root;  // nullopt when run from a build tree
  FetchOptions fetch;
  std::string platform = kPlatformKey;
};

// Blocking. nullopt when nothing newer is offered: an empty endpoint, a 204
// answer, or a version equal to or older than the running one.
Result<std::optional<Release>> check_for_update(const UpdaterOptions& options, const std::atomic<bool>* stop = nullptr);

// Blocking. Downloads into the install root, verifies the archive against
// the key before anything else reads it, then installs and switches.
Status download_and_install(const UpdaterOptions& options, const Release& release, const DownloadEvents& events,
                            const std::atomic<bool>* stop = nullptr);

class Updater {
 public:
  Updater(platform::Platform& platform, Events& events, UpdaterOptions options);
  ~Updater();
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  void add_to(Router& router);

 private:
  void check(Request& request);
  void install(Request& request);
  bool start(std::function<void()> work);

  platform::Platform& platform_;
  Events& events_;
  UpdaterOptions options_;
  std::optional<Release> offered_;
  std::atomic<bool> stop_{false};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::thread worker_;
  bool busy_ = false;
};

}  // namespace rdz::framework::updater
