/*
 * Checks an address against the allow list and, if it passes, starts the desktop's opener as a
 * separate process. open_external refuses before it touches the launcher; ProcessLauncher::start
 * finds the program, spawns it with its signal state reset and leaves the waiting to a detached
 * thread. Success means that the process was started, not that the address was opened, because its
 * exit status is discarded.
 */
#include "links/open_external.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace rdz::links {
namespace {

// The opener should not inherit what this process blocks or ignores.
constexpr int kDefaultSignals[] = {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP};

std::optional<std::string> find_program(const std::string& program, const std::string& search_path) {
  if (program.find('/') != std::string::npos) return program;
  std::size_t start = 0;
  while (start <= search_path.size()) {
    auto end = search_path.find(':', start);
    // The last entry ends at the end of the string; start then becomes size + 1, which ends the
    // loop.
    if (end == std::string::npos) end = search_path.size();
    std::string dir = search_path.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

void reap_later(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      // Collecting the status keeps the finished child from staying a zombie; a signal that
      // interrupts the wait only repeats it.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // The link has been handed over; only the finished process stays behind.
  }
}

}  // namespace

Status ProcessLauncher::start(const std::string& program, const std::vector<std::string>& args) {
  std::string path = program;
  if (search_path_) {
    auto found = find_program(program, *search_path_);
    if (!found) return err(program + ": " + std::strerror(ENOENT));
    path = *found;
  }

  std::vector<char*> argv;
  // The child sees the name as given, not the resolved path. These pointers borrow from program
  // and args, which outlive the spawn call.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : kDefaultSignals) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Without these flags the mask and the default signals set above would be ignored.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int rc = search_path_ ? ::posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environ)
                        : ::posix_spawnp(&pid, path.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  // The spawn functions return the error number instead of setting errno.
  if (rc != 0) return err(program + ": " + std::strerror(rc));
  reap_later(pid);
  return ok();
}

Status open_external(const std::string& url, const AllowList& list, Launcher& launcher) {
  if (!allowed(url, list)) return err(std::string(kRefused));
  if (!launcher.start(std::string(kOpener), {url})) return err(std::string(kNoBrowser));
  return ok();
}

Status open_external(const std::string& url) {
  static const AllowList list = allow_list(framework::build_settings());
  static ProcessLauncher launcher;
  return open_external(url, list, launcher);
}

}  // namespace rdz::links
