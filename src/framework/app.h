#pragma once
// The application as the framework sees it: the configuration, the shared web
// context serving the stored front-end, and the three windows it builds,
// hidden, at start-up.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/config.h"
#include "framework/page_server.h"
#include "framework/stored_files.h"
#include "platform/platform.h"

namespace rdz::framework {

// Pages are served only from this scheme; everything else is refused.
inline constexpr const char* kAppScheme = "rdz";
inline constexpr const char* kAppOrigin = "rdz://app";
// Name of the page-to-native message handler.
inline constexpr const char* kMessageChannel = "rdz";

class App {
 public:
  App(platform::Platform& platform, AppConfig config, const StoredTable& files);

  // Sets up the web context and creates every window of the configuration,
  // hidden. init_script(label) runs in that window's pages before their own
  // scripts. share_web_process, mock_capture_devices: see platform::WebContextOptions.
  Status build(const std::string& data_dir, const std::function<std::string(const std::string& label)>& init_script,
               platform::MessageHandler messages, bool share_web_process = false, bool mock_capture_devices = false);

  platform::Window* window(const std::string& label) const;
  const std::map<std::string, std::unique_ptr<platform::Window>>& windows() const { return windows_; }
  platform::Platform& platform() const { return platform_; }
  const AppConfig& config() const { return config_; }
  const PageServer& pages() const { return pages_; }

  // True when a page address lies on the application's own scheme.
  static bool is_app_page(const std::string& uri);

 private:
  platform::Platform& platform_;
  AppConfig config_;
  PageServer pages_;
  std::map<std::string, std::unique_ptr<platform::Window>> windows_;
};

}  // namespace rdz::framework
