#include "lib.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "commands.h"
#include "overlay/commands.h"
#include "overlay/cursor_poll.h"
#include "main_window.h"
#include "framework/app.h"
#include "framework/bridge.h"
#include "framework/config.h"
#include "framework/deep_links.h"
#include "framework/notifications.h"
#include "framework/paths.h"
#include "framework/single_instance.h"
#include "framework/stored_files.h"
#include "framework/updater/install.h"
#include "framework/updater/updater.h"
#include "platform/gtk/desktop_services.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/notifications.h"
#include "platform/gtk/tray.h"
#include "shell.h"
#ifdef RDZ_TEST_BUILD
#include "framework/test_control.h"
#endif

namespace rdz {
namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

struct ContextJob {
  std::optional<Result<framework::AppConfig>> config;
};

// The application context is built on a thread with a large stack of its own
// and joined before anything else happens.
Result<framework::AppConfig> build_context() {
  ContextJob job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStack);
  pthread_t thread;
  int rc = pthread_create(
      &thread, &attr,
      [](void* data) -> void* {
        auto* j = static_cast<ContextJob*>(data);
        j->config.emplace(framework::load_config());
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) return err(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_join(thread, nullptr);
  return std::move(*job.config);
}

int run_until_exit(const std::vector<std::string>& args, bool& restart) {
  auto config = build_context();
  if (!config) {
    std::cerr << "building the generated application context failed: " << config.error() << "\n";
    return 101;
  }
  // A second launch hands over to the running copy and ends.
  auto instance_path = framework::SingleInstance::socket_path(config->identifier);
  auto links = framework::links_among(args, config->deep_link_scheme);
  if (framework::SingleInstance::forward(instance_path, links)) return 0;

  auto platform = platform::gtk::make_platform();
  if (!platform) {
    std::cerr << "error while building Rarederuza: " << platform.error() << "\n";
    return 1;
  }
  auto data = framework::data_dir(config->identifier);
  if (!data) {
    std::cerr << "error while building Rarederuza: " << data.error() << "\n";
    return 1;
  }
  framework::App app(**platform, std::move(*config), framework::app_files());
  // Page messages can only arrive once the loop runs, after the router exists.
  framework::Router* router = nullptr;
  auto built = app.build(*data, framework::init_script_for, [&router](platform::PageMessage message) {
    if (router) router->handle(std::move(message));
    else message.reply(err("not ready"));
  });
  if (!built) {
    std::cerr << "error while building Rarederuza: " << built.error() << "\n";
    return 1;
  }
  framework::Events events(app);
  Shell shell(app, events);
  shell.secrets = platform::gtk::make_secret_store();
  shell.session_signals = platform::gtk::make_session_signals();
  shell.idle_clock = platform::gtk::make_idle_clock();
  shell.menus = platform::gtk::make_menus();
  shell.trays = platform::gtk::make_desktop_trays();
  framework::Router routes(app, events, [&shell](framework::Request& r) { return on_invoke(shell, r); });
  router = &routes;
  framework::DeepLinks deep_links(links);
  deep_links.add_to(routes);
  auto notification_server = platform::gtk::make_notification_server();
  framework::Notifications notifications(*notification_server, app.config().product_name);
  notifications.add_to(routes);
  framework::updater::UpdaterOptions update_options;
  update_options.endpoint = app.config().update_endpoint;
  update_options.public_key = app.config().update_public_key;
  update_options.running_version = app.config().version;
  update_options.install_root = framework::updater::installed_root("/proc/self/exe");
  framework::updater::Updater updater(**platform, events, std::move(update_options));
  updater.add_to(routes);
  (*platform)->on_quit_request([&shell] { shell.request_exit(0); });

  auto instance = framework::SingleInstance::listen(instance_path, **platform, [&shell, &deep_links](auto links) {
    (void)show_main_and_focus(shell);
    deep_links.deliver(shell.events, links);
  });
  if (!instance) std::cerr << "start-up: " << instance.error() << "\n";

#ifdef RDZ_TEST_BUILD
  if (auto s = framework::start_test_control(app); !s) std::cerr << s.error() << "\n";
#endif
  (*platform)->post_main([&shell] {
    if (auto s = on_setup(shell); !s) {
      std::cerr << "Failed to setup app: " << s.error() << "\n";
      shell.platform.quit(1);
    }
  });
  int code = (*platform)->run();
  restart = shell.quit.restart_requested();
  return code;
}

}  // namespace

int run(const std::vector<std::string>& args) {
  bool restart = false;
  int code = run_until_exit(args, restart);
  if (restart) {
    // Everything of this run is gone (windows, the single-instance socket),
    // so the new program starts as a first launch.
    // An installed copy restarts through its launcher, so an update that
    // switched `current` takes effect; a build tree runs itself again.
    auto target = framework::updater::restart_target("/proc/self/exe");
    char* const argv[] = {const_cast<char*>("rarederuza"), nullptr};
    ::execv(target.c_str(), argv);
    std::cerr << "restart: cannot start the program again: " << std::strerror(errno) << "\n";
  }
  return code;
}

}  // namespace rdz
