// The composition root: the program on the GTK desktop. Everything is put
// together by Program::build (program.h), which the unit tests call on the
// fake desktop; what stays here is what only a real start has: the context
// built on a thread of its own, the first word with a running copy, the
// desktop itself, the test build's control socket and the restart.
#include "lib.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>

#include "framework/config.h"
#include "framework/deep_links.h"
#include "framework/single_instance.h"
#include "framework/stored_files.h"
#include "framework/updater/install.h"
#include "platform/gtk/desktop.h"
#include "program.h"
#ifdef RDZ_TEST_BUILD
#include "framework/test_control.h"
#endif

namespace rdz {
namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;
// A failed context build ends start-up with this status.
constexpr int kContextFailed = 101;

struct ContextJob {
  std::optional<Result<framework::AppConfig>> config;
  std::optional<std::string> thrown;
};

// The application context is one very large generated structure, so it is
// built on a thread with a large stack of its own, joined before anything
// else happens.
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
        try {
          j->config.emplace(framework::load_config());
        } catch (const std::exception& e) {
          j->thrown = e.what();
        } catch (...) {
          j->thrown = "an unknown exception";
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) return err(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_join(thread, nullptr);
  if (job.thrown) return err("building the generated application context panicked: " + *job.thrown);
  if (!*job.config) return err("building the generated application context failed: " + job.config->error());
  return std::move(*job.config);
}

#ifdef RDZ_TEST_BUILD
// The test build tells the benchmarks when each start-up step ended.
framework::StartupMarks startup_marks;
void mark(const char* step) {
  using namespace std::chrono;
  startup_marks.emplace_back(step, duration<double, std::milli>(system_clock::now().time_since_epoch()).count());
}
#else
void mark(const char*) {}
#endif

int run_until_exit(const std::vector<std::string>& args, bool& restart) {
  mark("entered");
  auto config = build_context();
  mark("context");
  if (!config) {
    std::cerr << config.error() << "\n";
    return kContextFailed;
  }
  // A second launch hands over to the running copy and ends.
  auto links = framework::links_among(args, config->deep_link_scheme);
  auto launch = framework::begin_launch(config->identifier, links);
  if (launch.handed_over) return 0;
  mark("single_instance");

  auto desktop = platform::gtk::make_desktop();
  mark("gtk");
  if (!desktop) {
    std::cerr << "error while building Rarederuza: " << desktop.error() << "\n";
    return 1;
  }
  ProgramOptions options{std::move(links), std::move(launch.instance)};
#ifdef RDZ_TEST_BUILD
  // The benchmarks measure the other layout of web processes too.
  if (const char* related = std::getenv("RDZ_TEST_RELATED_VIEWS"); related && std::string(related) == "1")
    options.share_web_process = true;
  options.mock_capture_devices = true;
#endif
  auto program = Program::build(std::move(*desktop), std::move(*config), framework::app_files(), std::move(options));
  if (!program) {
    std::cerr << "error while building Rarederuza: " << program.error() << "\n";
    return 1;
  }
  mark("windows");
#ifdef RDZ_TEST_BUILD
  std::unique_ptr<framework::TestControl> control;
  if (const char* path = std::getenv("RDZ_TEST_CONTROL"); path && *path) {
    auto started = framework::TestControl::start((*program)->app(), path, startup_marks);
    if (started) control = std::move(*started);
    else std::cerr << started.error() << "\n";
  }
#endif
  int code = (*program)->run();
  restart = (*program)->restart_requested();
  return code;
}

}  // namespace

int run(const std::vector<std::string>& args) {
  bool restart = false;
  int code = run_until_exit(args, restart);
  if (restart) {
    // Everything of this run is gone (windows, the single-instance lock and
    // socket), so the new program starts as a first launch.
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
