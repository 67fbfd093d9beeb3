#pragma once
// One running copy per user. The running copy holds an exclusive lock on a
// lock file for its whole life and listens on a local socket beside it; a
// later launch that finds the lock taken hands its links over that socket
// and ends.
//
// Whether a copy runs is the lock's answer alone: a client that connects and
// stalls cannot make a launch believe nobody runs, and no launch ever removes
// a socket while its copy holds the lock. Each hand-over connection has a
// deadline of its own and never holds up the next. Both ends check that the
// other side is the same user.

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/result.h"
#include "platform/platform.h"

namespace rdz::framework {

// How long a launch waits for the running copy's answer, all steps together.
inline constexpr std::chrono::milliseconds kForwardDeadline{5000};
// How long the running copy gives one connection to say what it has to say.
inline constexpr std::chrono::milliseconds kConnectionDeadline{2000};

struct InstancePaths {
  std::string dir;
  std::string socket;
  std::string lock;
};

class SingleInstance {
 public:
  using OnSecondLaunch = std::function<void(std::vector<std::string> links)>;

  ~SingleInstance();  // stops and joins the listener, removes the socket, then lets go of the lock
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Where the lock and the socket live for this identifier and user: the
  // user's runtime directory, else /tmp/<identifier>-<uid>/, made 0700 and
  // refused when another user owns it (anybody may create names in /tmp).
  static Result<InstancePaths> paths(const std::string& identifier, uid_t user = ::getuid());

  // Becomes the running copy when nobody holds the lock: takes it (kept
  // until this object goes; close-on-exec, so a restart that replaces the
  // program takes it anew), replaces whatever socket a crash left and
  // listens. nullptr when another copy holds the lock; an error when the
  // lock or the socket cannot be set up.
  static Result<std::unique_ptr<SingleInstance>> claim(const InstancePaths& paths);

  // Hands `links` to the copy listening at `socket`. True when it took them:
  // this process should end. False when nobody answers within the deadline,
  // or when the listener is not `user`.
  static bool forward(const std::string& socket, const std::vector<std::string>& links,
                      std::chrono::milliseconds deadline = kForwardDeadline, uid_t user = ::getuid());

  // Starts hearing later launches: each one's links reach on_second_launch
  // on the main loop. Only connections from `user` are heard.
  void serve(platform::Platform& platform, OnSecondLaunch on_second_launch,
             std::chrono::milliseconds connection_deadline = kConnectionDeadline, uid_t user = ::getuid());

 private:
  SingleInstance(InstancePaths paths, int lock_fd, int listen_fd, int wake_read, int wake_write)
      : paths_(std::move(paths)),
        lock_fd_(lock_fd),
        listen_fd_(listen_fd),
        wake_read_(wake_read),
        wake_write_(wake_write) {}

  InstancePaths paths_;
  int lock_fd_;
  int listen_fd_;
  int wake_read_;
  int wake_write_;
  std::thread listener_;
};

// What a launch does first: become the running copy, or hand its links to
// the one that runs and end. When a running copy cannot be reached, this
// launch goes on as a copy of its own and says so on standard error.
struct Launch {
  std::unique_ptr<SingleInstance> instance;  // this launch is the running copy
  bool handed_over = false;                  // a running copy took the links: end now
};
Launch begin_launch(const std::string& identifier, const std::vector<std::string>& links);

}  // namespace rdz::framework
