/*
 * Builds the program's web side. The constructor prepares the page server from the configuration;
 * build then gives it to the platform as the source of pages before creating the windows that load
 * from it. The windows are owned by a map keyed by label, which window() searches.
 */
#include "framework/app.h"

#include "framework/page_recovery.h"

namespace rdz::framework {

// pages_ is built from config_, as the parameter has been moved from, so config_ must stay
// declared before pages_.
App::App(platform::Platform& platform, AppConfig config, const StoredTable& files)
    : platform_(platform),
      config_(std::move(config)),
      pages_(files, build_policy(config_.policy), "/" + config_.page) {}

bool App::is_app_page(const std::string& uri) { return platform::is_app_page(kAppOrigin, uri); }

Status App::build(const std::string& data_dir, const std::function<std::string(const std::string& label)>& init_script,
                  platform::MessageHandler messages, bool share_web_process, bool mock_capture_devices) {
  platform::WebContextOptions web;
  web.app_scheme = kAppScheme;
  web.app_origin = kAppOrigin;
  web.data_dir = data_dir;
  web.message_channel = kMessageChannel;
  web.developer_tools = !build_settings().release();
  web.mock_capture_devices = mock_capture_devices;
  web.share_web_process = share_web_process;
  // The page handler keeps this pointer, so the App must neither move nor go away while pages are
  // served.
  const PageServer* pages = &pages_;
  if (auto s = platform_.configure_web(
          web, [pages](const std::string& path) { return pages->serve(path); }, std::move(messages));
      !s)
    return s;
  // A copy, so the address and script filled in here leave config_ unchanged.
  for (auto options : config_.windows) {
    options.url = std::string(kAppOrigin) + "/" + config_.page;
    if (init_script) options.init_script = init_script(options.label);
    auto window = platform_.create_window(options);
    if (!window) return err("window " + options.label + ": " + window.error());
    // Must come before the move below, which empties the pointer.
    reload_after_web_process_ends(**window, options.url);
    windows_[options.label] = std::move(*window);
  }
  return ok();
}

platform::Window* App::window(const std::string& label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

}  // namespace rdz::framework
