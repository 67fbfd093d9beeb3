/*
 * Lets one copy per user run and hands the links of later launches to it. begin_launch works out
 * the paths, tries the lock through claim, and if another copy has it sends the links with
 * forward; a failed hand-over leads to one more claim. In the running copy serve starts a thread
 * that owns a Listener, which polls the wake pipe, the listening socket and the waiting
 * connections, and posts the links it reads to the main loop. The destructor wakes and joins that
 * thread before it closes any descriptor the thread uses.
 */
#include "framework/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <nlohmann/json.hpp>

namespace rdz::framework {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kMaxMessage = 64 * 1024;
// Launches heard at the same time. A newcomer beyond this pushes out the one
// that has waited longest, so stalled connections cannot keep others out.
constexpr std::size_t kMaxWaiting = 16;
constexpr int kBacklog = 16;
constexpr std::string_view kHeard = "ok\n";

bool make_address(const std::string& path, sockaddr_un& address) {
  // The terminating zero is copied too, so the path must be shorter than sun_path: with Linux's
  // 108 bytes, 107 characters fit and 108 are refused.
  if (path.size() >= sizeof(address.sun_path)) return false;
  address = {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

std::string system_error() { return std::strerror(errno); }

int remaining_ms(Clock::time_point end) {
  // Rounded up, so 0.3 ms left gives 1 and a poll does not spin on zero timeouts just before the
  // deadline. A deadline that has passed gives 0, not a negative value, which poll would take as
  // waiting without end.
  auto left = std::chrono::ceil<milliseconds>(end - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

bool peer_is(int fd, uid_t user) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == user;
}

void set_send_timeout(int fd, int ms) {
  // 1500 ms becomes 1 s and 500000 microseconds. A zero timeval would mean no timeout at all,
  // which is why forward passes at least 1.
  timeval timeout{ms / 1000, (ms % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

std::vector<std::string> links_of(const nlohmann::json& message) {
  std::vector<std::string> links;
  // The const subscript needs the key to exist, so contains comes first. A message of another
  // shape gives an empty list, and entries that are not strings are skipped: ["a", 5] gives just
  // "a".
  if (message.is_object() && message.contains("links") && message["links"].is_array())
    for (auto& link : message["links"])
      if (link.is_string()) links.push_back(link.get<std::string>());
  return links;
}

// One launch being heard.
struct Waiting {
  int fd;
  Clock::time_point deadline;
  std::string text;
};

// Runs wholly on the thread serve starts: waiting_ is touched by no other thread and needs no
// lock. The descriptors it is given stay SingleInstance's to close; only the accepted ones are
// closed here.
class Listener {
 public:
  Listener(int listen_fd, int wake_fd, platform::Platform& platform, SingleInstance::OnSecondLaunch on_second_launch,
           milliseconds deadline, uid_t user)
      : listen_fd_(listen_fd),
        wake_fd_(wake_fd),
        platform_(platform),
        on_second_launch_(std::move(on_second_launch)),
        deadline_(deadline),
        user_(user) {}

  void run() {
    for (;;) {
      // The two fixed entries come first, so the connection waiting_[i] is fds[i + 2].
      std::vector<pollfd> fds{{wake_fd_, POLLIN, 0}, {listen_fd_, POLLIN, 0}};
      for (const auto& w : waiting_) fds.push_back({w.fd, POLLIN, 0});
      int timeout = -1;
      for (const auto& w : waiting_)
        timeout = timeout < 0 ? remaining_ms(w.deadline) : std::min(timeout, remaining_ms(w.deadline));
      if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
      if (fds[0].revents) break;
      // Reading comes before dropping and accepting, because both of those change waiting_ and
      // would break the match between its indexes and fds. Dropping before accepting also frees
      // places, so a finished launch does not cause a waiting one to be pushed out.
      for (std::size_t i = 0; i < waiting_.size(); ++i)
        if (fds[i + 2].revents) read_from(waiting_[i]);
      drop_finished_and_late();
      if (fds[1].revents & POLLIN) accept_all();
    }
    for (auto& w : waiting_) ::close(w.fd);
    waiting_.clear();
  }

 private:
  void accept_all() {
    for (;;) {
      // The listening socket is non-blocking, so once the queue is empty this fails and the loop
      // ends instead of stalling the thread.
      int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (!peer_is(fd, user_)) {
        ::close(fd);
        continue;
      }
      if (waiting_.size() >= kMaxWaiting) {
        ::close(waiting_.front().fd);
        waiting_.pop_front();
      }
      waiting_.push_back({fd, Clock::now() + deadline_, {}});
    }
  }

  // Reads what has arrived; a whole line (or the end of the stream) is
  // answered and handed on. The descriptor is closed then, marked with -1.
  void read_from(Waiting& w) {
    char chunk[4096];
    for (;;) {
      auto n = ::recv(w.fd, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n > 0) w.text.append(chunk, static_cast<std::size_t>(n));
      if (n <= 0 || w.text.find('\n') != std::string::npos || w.text.size() >= kMaxMessage) break;
    }
    // Without a newline find gives npos and the whole text is parsed. The false turns a parse
    // error into a discarded value instead of an exception, which nothing on this thread would
    // catch.
    auto message = nlohmann::json::parse(w.text.substr(0, w.text.find('\n')), nullptr, false);
    // The answer tells the new launch it was heard and may end.
    (void)::send(w.fd, kHeard.data(), kHeard.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(w.fd);
    w.fd = -1;
    // The callback and the links are copied into the task, since the main loop may run it after
    // this connection and even the Listener are gone.
    if (!message.is_discarded())
      platform_.post_main(
          [on_second_launch = on_second_launch_, links = links_of(message)] { on_second_launch(links); });
  }

  // A launch that has not said its piece by its deadline is let go unanswered.
  void drop_finished_and_late() {
    auto now = Clock::now();
    std::erase_if(waiting_, [now](Waiting& w) {
      if (w.fd >= 0 && now < w.deadline) return false;
      if (w.fd >= 0) ::close(w.fd);
      return true;
    });
  }

  int listen_fd_;
  int wake_fd_;
  platform::Platform& platform_;
  SingleInstance::OnSecondLaunch on_second_launch_;
  milliseconds deadline_;
  uid_t user_;
  std::deque<Waiting> waiting_;
};

}  // namespace

SingleInstance::~SingleInstance() {
  // No thread exists when serve was never called. The byte written makes the wake pipe readable,
  // which makes run leave its loop.
  if (listener_.joinable()) {
    (void)!::write(wake_write_, "x", 1);
    listener_.join();
  }
  ::close(wake_read_);
  ::close(wake_write_);
  // Still under the lock, so the socket removed is this copy's own.
  ::unlink(paths_.socket.c_str());
  ::close(listen_fd_);
  ::close(lock_fd_);
}

Result<InstancePaths> SingleInstance::paths(const std::string& identifier, uid_t user) {
  std::string dir;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    dir = runtime;
  } else {
    dir = "/tmp/" + identifier + "-" + std::to_string(user);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
      return err("single instance: cannot make " + dir + ": " + system_error());
    // The owner and mode are read and mended through this descriptor, so the directory checked is
    // the one changed even if the name is replaced meanwhile. O_NOFOLLOW refuses a symlink in its
    // place.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return err("single instance: " + dir + " is not a directory of its own: " + system_error());
    struct stat info {};
    bool read = ::fstat(fd, &info) == 0;
    bool ours = read && info.st_uid == user;
    // Ours but open to others (made by hand, say): closed again.
    if (ours && (info.st_mode & 077) != 0) ours = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!ours) return err("single instance: " + dir + " belongs to another user");
  }
  return InstancePaths{dir, dir + "/" + identifier + ".instance", dir + "/" + identifier + ".lock"};
}

Result<std::unique_ptr<SingleInstance>> SingleInstance::claim(const InstancePaths& paths) {
  sockaddr_un address;
  if (!make_address(paths.socket, address)) return err("single instance: socket path too long");
  int lock = ::open(paths.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) return err("single instance: cannot open " + paths.lock + ": " + system_error());
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    bool held = errno == EWOULDBLOCK;
    // Taken before close, which may change errno.
    std::string reason = system_error();
    ::close(lock);
    // A success holding a null pointer, which begin_launch tells from an error and answers by
    // forwarding.
    if (held) return std::unique_ptr<SingleInstance>();
    return err("single instance: cannot lock " + paths.lock + ": " + reason);
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  int wake[2] = {-1, -1};
  if (fd < 0 || ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::string reason = system_error();
    if (fd >= 0) ::close(fd);
    ::close(lock);
    return err("single instance: " + reason);
  }
  // Whatever is there was left by a copy that no longer holds the lock.
  ::unlink(paths.socket.c_str());
  // The mask applies to the socket file bind creates, leaving access to the owner alone. It
  // belongs to the whole process, so it is put back straight after.
  auto old_mask = ::umask(0077);
  int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::umask(old_mask);
  if (bound != 0 || ::listen(fd, kBacklog) != 0) {
    std::string reason = system_error();
    for (int open_fd : {fd, wake[0], wake[1], lock}) ::close(open_fd);
    return err("single instance: cannot listen on " + paths.socket + ": " + reason);
  }
  return std::unique_ptr<SingleInstance>(new SingleInstance(paths, lock, fd, wake[0], wake[1]));
}

bool SingleInstance::forward(const std::string& socket, const std::vector<std::string>& links,
                             std::chrono::milliseconds deadline, uid_t user) {
  // One end time for connect, send and answer: if the first two take 1200 of 5000 ms, the answer
  // may take 3800.
  const auto end = Clock::now() + deadline;
  sockaddr_un address;
  if (!make_address(socket, address)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A full backlog makes the connect wait, within the deadline.
  set_send_timeout(fd, std::max(1, remaining_ms(end)));
  // Whoever listens there must be this user: anybody else would receive the
  // links (invites, sign-in links) and could make every launch end.
  bool heard = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && peer_is(fd, user);
  // dump writes a newline inside a link as an escape, so the first raw newline is the end of the
  // message, as read_from expects.
  std::string text = heard ? nlohmann::json{{"links", links}}.dump() + "\n" : std::string();
  for (std::size_t sent = 0; heard && sent < text.size();) {
    set_send_timeout(fd, std::max(1, remaining_ms(end)));
    auto n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) heard = false;
    else sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  while (heard && answer.size() < kHeard.size()) {
    pollfd ready{fd, POLLIN, 0};
    int polled = ::poll(&ready, 1, remaining_ms(end));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      heard = false;
      break;
    }
    char chunk[8];
    // Asks just for the bytes still missing: after "o" it reads at most 2 more.
    auto n = ::recv(fd, chunk, kHeard.size() - answer.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) heard = false;
    else answer.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return heard && answer == kHeard;
}

void SingleInstance::serve(platform::Platform& platform, OnSecondLaunch on_second_launch,
                           std::chrono::milliseconds connection_deadline, uid_t user) {
  if (listener_.joinable()) return;
  listener_ = std::thread([listener = Listener(listen_fd_, wake_read_, platform, std::move(on_second_launch),
                                               connection_deadline, user)]() mutable { listener.run(); });
}

Launch begin_launch(const std::string& identifier, const std::vector<std::string>& links) {
  auto paths = SingleInstance::paths(identifier);
  if (!paths) {
    std::cerr << paths.error() << "; starting without handing over to a running copy\n";
    return {};
  }
  auto claimed = SingleInstance::claim(*paths);
  if (claimed && *claimed) return {std::move(*claimed), false};
  // Without a lock or socket the launch still goes on, with no instance and nothing handed over.
  if (!claimed) {
    std::cerr << claimed.error() << "\n";
    return {};
  }
  if (SingleInstance::forward(paths->socket, links)) return {nullptr, true};
  // The copy that held the lock may have just ended.
  if (auto again = SingleInstance::claim(*paths); again && *again) return {std::move(*again), false};
  std::cerr << "single instance: the running copy did not answer; this launch goes on as a copy of its own\n";
  return {};
}

}  // namespace rdz::framework
