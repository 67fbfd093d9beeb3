#pragma once
// The program put together on a desktop: the framework's application with
// its three windows, the router with the program's command table and the
// framework's facilities (deep links, notifications, global shortcuts,
// self-update), the shell's shared state, the desktop's quit requests and
// the hand-over from later launches. `run` builds it on the GTK desktop and the unit tests on
// the fake one, both with Program::build.

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "framework/app.h"
#include "framework/bridge.h"
#include "framework/config.h"
#include "framework/deep_links.h"
#include "framework/global_shortcut.h"
#include "framework/notifications.h"
#include "framework/single_instance.h"
#include "framework/stored_files.h"
#include "framework/updater/updater.h"
#include "platform/desktop.h"
#include "shell.h"

namespace rdz {

struct ProgramOptions {
  // The links this launch was started with.
  std::vector<std::string> launch_links;
  // The hand-over of the running copy, when this launch became it; later
  // launches then reach the main window.
  std::unique_ptr<framework::SingleInstance> instance;
  // One web process for the three views (the benchmarks' other layout).
  bool share_web_process = false;
  // The web engine's stand-in camera (the test build's).
  bool mock_capture_devices = false;
};

class Program {
 public:
  // Builds everything, windows hidden; nothing runs until the loop does.
  static Result<std::unique_ptr<Program>> build(platform::Desktop desktop, framework::AppConfig config,
                                                const framework::StoredTable& files, ProgramOptions options);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs the event loop, with `on_setup` as its first task, until an exit
  // goes ahead; returns the exit status.
  int run();

  Shell& shell() { return *shell_; }
  framework::App& app() { return *app_; }
  framework::Router& router() { return *router_; }
  bool restart_requested() const { return shell_->quit.restart_requested(); }

 private:
  Program(platform::Desktop desktop, framework::AppConfig config, const framework::StoredTable& files,
          std::vector<std::string> launch_links);

  // Declared in the order they are needed; they go in the reverse order, so
  // the threads that post to the main loop stop before what they post to.
  platform::Desktop desktop_;
  std::unique_ptr<framework::App> app_;
  std::unique_ptr<framework::Events> events_;
  std::unique_ptr<Shell> shell_;
  framework::DeepLinks deep_links_;
  std::unique_ptr<framework::Router> router_;
  std::unique_ptr<framework::Notifications> notifications_;
  std::unique_ptr<framework::GlobalShortcut> global_shortcut_;
  std::unique_ptr<framework::updater::Updater> updater_;
  std::unique_ptr<framework::SingleInstance> instance_;
};

}  // namespace rdz
