/*
 * Puts the application together step by step, then runs its loop. Each part is built from ones
 * made before it: the events need the built app, the shell needs both, the router needs the shell,
 * and the facilities then add themselves to the router. Page requests go through the router to
 * on_invoke with the shell, while links from later launches come in through the single instance
 * and go out as events. The hooks refer to the Program itself, so it has to outlive the loop.
 */
#include "program.h"

#include <iostream>

#include "commands.h"
#include "framework/paths.h"
#include "framework/updater/install.h"

namespace rdz {

// Members initialise in declaration order, so desktop_ already holds the platform when app_ takes
// a reference to it.
Program::Program(platform::Desktop desktop, framework::AppConfig config, const framework::StoredTable& files,
                 std::vector<std::string> launch_links)
    : desktop_(std::move(desktop)),
      app_(std::make_unique<framework::App>(*desktop_.platform, std::move(config), files)),
      deep_links_(std::move(launch_links)) {}

Program::~Program() = default;

Result<std::unique_ptr<Program>> Program::build(platform::Desktop desktop, framework::AppConfig config,
                                                const framework::StoredTable& files, ProgramOptions options) {
  // Read before config is moved into the Program below.
  auto data = framework::data_dir(config.identifier);
  if (!data) return err(data.error());
  // The constructor is private, out of make_unique's reach. An early error return destroys
  // whatever was built so far.
  std::unique_ptr<Program> program(
      new Program(std::move(desktop), std::move(config), files, std::move(options.launch_links)));
  // The callbacks below capture this reference. It stays valid after the return, since moving the
  // unique_ptr leaves the object where it is on the heap.
  Program& p = *program;
  platform::Platform& platform = *p.desktop_.platform;

  // Page messages can only arrive once the loop runs, after the router exists.
  auto built = p.app_->build(
      *data, framework::init_script_for,
      [&p](platform::PageMessage message) {
        if (p.router_) p.router_->handle(std::move(message));
        else message.reply(err("not ready"));
      },
      options.share_web_process, options.mock_capture_devices);
  if (!built) return err(built.error());
  p.events_ = std::make_unique<framework::Events>(*p.app_);
  p.shell_ = std::make_unique<Shell>(*p.app_, *p.events_, p.desktop_);
  Shell& shell = *p.shell_;

  p.router_ = std::make_unique<framework::Router>(*p.app_, *p.events_,
                                                  [&shell](framework::Request& r) { return on_invoke(shell, r); });
  p.deep_links_.add_to(*p.router_);
  p.notifications_ =
      std::make_unique<framework::Notifications>(*p.desktop_.notifications, p.app_->config().product_name);
  p.notifications_->add_to(*p.router_);
  p.global_shortcut_ = std::make_unique<framework::GlobalShortcut>(*p.app_, *p.events_, *p.desktop_.global_keys);
  p.global_shortcut_->add_to(*p.router_);
  // A click on one of our notifications brings the main window forward; its
  // page then opens what the notification was about as it gains the focus.
  p.desktop_.notifications->on_default_action([&p] { (void)show_main_and_focus(*p.shell_); });
  framework::updater::UpdaterOptions update_options;
  update_options.endpoint = p.app_->config().update_endpoint;
  update_options.public_key = p.app_->config().update_public_key;
  update_options.running_version = p.app_->config().version;
  update_options.install_root = framework::updater::installed_root("/proc/self/exe");
  p.updater_ = std::make_unique<framework::updater::Updater>(platform, *p.events_, std::move(update_options));
  p.updater_->add_to(*p.router_);

  platform.on_quit_request([&shell] { shell.request_exit(0); });
  // Without an instance, instance_ stays null and no later launch is served.
  if (options.instance) {
    p.instance_ = std::move(options.instance);
    p.instance_->serve(platform, [&p](std::vector<std::string> links) {
      (void)show_main_and_focus(*p.shell_);
      p.deep_links_.deliver(*p.events_, links);
    });
  }
  return program;
}

int Program::run() {
  platform::Platform& platform = *desktop_.platform;
  // Queued before the loop starts, so on_setup runs inside it. Its failure can't be returned from
  // here, so it ends the loop with status 1 directly, without the sign-off wait of request_exit.
  platform.post_main([this] {
    if (auto s = on_setup(*shell_); !s) {
      std::cerr << "Failed to setup app: " << s.error() << "\n";
      shell_->platform.quit(1);
    }
  });
  return platform.run();
}

}  // namespace rdz
