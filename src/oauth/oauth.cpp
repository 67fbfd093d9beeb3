#include "oauth/oauth.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

namespace rdz::oauth {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::string_view kMalformedState = "Could not start sign-in. Try again.";
constexpr std::string_view kNoFreePort = "Could not start sign-in. Close other copies of Rarederuza and try again.";
constexpr std::size_t kMinStateLength = 32;
constexpr std::size_t kMaxStateLength = 128;
constexpr std::size_t kReadChunk = 1024;
constexpr std::size_t kMessageChars = 200;
constexpr int kBacklog = 128;
// How often the destructor re-checks for threads that are still finishing.
constexpr milliseconds kStopCheck{10};

bool valid_state(const std::string& state) {
  if (state.size() < kMinStateLength || state.size() > kMaxStateLength) return false;
  for (char c : state) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

struct Verdict {
  bool ok = false;
  std::string message;
};

// A one-shot channel: the connection that waits holds the channel, the finish
// slot holds the sender. Dropping the sender unsent ends the wait empty.
struct Channel {
  std::mutex lock;
  std::condition_variable ready;
  std::optional<Verdict> verdict;
  bool closed = false;

  // The verdict, or nothing when the time ran out or the sender was dropped.
  std::optional<Verdict> wait(milliseconds limit) {
    std::unique_lock held(lock);
    ready.wait_for(held, limit, [this] { return closed; });
    return verdict;
  }
};

class Sender {
 public:
  explicit Sender(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;
  ~Sender() { close({}); }

  void send(Verdict verdict) { close(std::move(verdict)); }

 private:
  void close(std::optional<Verdict> verdict) {
    {
      std::lock_guard held(channel_->lock);
      if (channel_->closed) return;
      channel_->verdict = std::move(verdict);
      channel_->closed = true;
    }
    channel_->ready.notify_all();
  }

  std::shared_ptr<Channel> channel_;
};

struct Attempt {
  explicit Attempt(std::string state) : state_value(std::move(state)) {}
  const std::string state_value;
  std::atomic<unsigned> in_flight{0};
  std::atomic<bool> cancelled{false};
  std::atomic<bool> used{false};
  std::atomic<bool> finished{false};
};

}  // namespace

struct OAuthState::Shared {
  explicit Shared(Options o) : options(std::move(o)) {}
  const Options options;

  std::mutex current_lock;
  std::shared_ptr<Attempt> current;

  std::mutex finish_lock;
  std::unique_ptr<Sender> finish_slot;

  // Every thread started for any attempt, and the connections they hold, so
  // the state can be torn down without leaving a thread behind: `threads`
  // counts the bodies still running, `workers` keeps each thread to be
  // joined.
  struct Worker {
    std::thread thread;
    bool done = false;
  };
  std::mutex threads_lock;
  std::condition_variable threads_done;
  unsigned threads = 0;
  std::list<Worker> workers;
  std::set<int> connections;
  std::atomic<bool> stopping{false};
};

namespace {

using Shared = OAuthState::Shared;

void cancel_current(Shared& shared) {
  std::lock_guard held(shared.current_lock);
  if (auto attempt = std::exchange(shared.current, nullptr)) attempt->cancelled = true;
}

// Empties `current` only if it still holds this very attempt; a newer attempt
// stays.
void clear_current(Shared& shared, const std::shared_ptr<Attempt>& attempt) {
  std::lock_guard held(shared.current_lock);
  if (shared.current == attempt) shared.current.reset();
}

std::unique_ptr<Sender> take_sender(Shared& shared) {
  std::lock_guard held(shared.finish_lock);
  return std::move(shared.finish_slot);
}

void store_sender(Shared& shared, std::unique_ptr<Sender> sender) {
  std::unique_ptr<Sender> previous;
  {
    std::lock_guard held(shared.finish_lock);
    previous = std::exchange(shared.finish_slot, std::move(sender));
  }
  // `previous` drops here, outside the lock: its browser gets the
  // "check the window" page.
}

// Joins the threads whose bodies are over; they have nothing left to do but
// end.
void join_finished(Shared& shared, bool all) {
  std::list<Shared::Worker> over;
  {
    std::lock_guard held(shared.threads_lock);
    for (auto it = shared.workers.begin(); it != shared.workers.end();) {
      auto next = std::next(it);
      if (all || it->done) over.splice(over.end(), shared.workers, it);
      it = next;
    }
  }
  for (auto& worker : over) worker.thread.join();
}

// Counts the thread in before it starts, so the destructor never misses one.
bool start_thread(const std::shared_ptr<Shared>& shared, std::function<void()> body) {
  // The accept loop starts a thread per connection; the ones over by now go.
  join_finished(*shared, false);
  std::lock_guard held(shared->threads_lock);
  auto& worker = shared->workers.emplace_back();
  ++shared->threads;
  try {
    // The body waits for the lock until `worker.thread` is set.
    worker.thread = std::thread([shared, &worker, body = std::move(body)] {
      body();
      std::lock_guard done(shared->threads_lock);
      worker.done = true;
      --shared->threads;
      shared->threads_done.notify_all();
    });
    return true;
  } catch (const std::system_error&) {
    shared->workers.pop_back();
    --shared->threads;
    shared->threads_done.notify_all();
    return false;
  }
}

bool register_connection(Shared& shared, int fd) {
  std::lock_guard held(shared.threads_lock);
  if (shared.stopping) return false;
  shared.connections.insert(fd);
  return true;
}

// Closed under the lock, so the destructor never shuts down a reused number.
void close_connection(Shared& shared, int fd) {
  std::lock_guard held(shared.threads_lock);
  shared.connections.erase(fd);
  ::close(fd);
}

void emit_callback(platform::Platform& platform, framework::EventSink& events, const OAuthCallback& payload) {
  platform.post_main([&events, json = nlohmann::json(payload)] { events.emit(std::string(kCallbackEvent), json); });
}

int bind_loopback(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, kBacklog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void set_timeout(int fd, int option, milliseconds limit) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(limit.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((limit.count() % 1000) * 1000);
  (void)::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

// The request head, or nothing when it did not arrive in time as a whole.
// A single quiet read ends the head early; what came so far is judged.
std::optional<std::string> read_head(int fd, const Options& options) {
  std::string head;
  const auto deadline = SteadyClock::now() + options.head_deadline;
  char chunk[kReadChunk];
  while (true) {
    auto now = SteadyClock::now();
    if (now >= deadline) return std::nullopt;
    auto left = std::chrono::ceil<milliseconds>(deadline - now);
    auto wait = std::min(left, options.io_timeout);
    pollfd ready{fd, POLLIN, 0};
    int polled = ::poll(&ready, 1, static_cast<int>(wait.count()));
    if (polled < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (polled == 0) {
      if (SteadyClock::now() >= deadline) return std::nullopt;
      break;
    }
    ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (got == 0) break;
    head.append(chunk, static_cast<std::size_t>(got));
    if (head_complete(head)) break;
  }
  return head;
}

void respond(int fd, std::string_view status, std::string_view body) {
  std::string bytes = response(status, body);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  (void)::shutdown(fd, SHUT_RDWR);
}

void reply_page(int fd, std::string_view status, std::string_view message) { respond(fd, status, page(message)); }

void handle_connection(Shared& shared, Attempt& attempt, framework::EventSink& events, platform::Platform& platform,
                       int fd) {
  const auto& options = shared.options;
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  set_timeout(fd, SO_RCVTIMEO, options.io_timeout);
  set_timeout(fd, SO_SNDTIMEO, options.io_timeout);

  auto head = read_head(fd, options);
  if (!head || shared.stopping) return;

  auto route = route_request(*head, attempt.state_value);
  switch (route.kind) {
    case Route::Kind::not_found: reply_page(fd, "404 Not Found", text::kNotFound); return;
    case Route::Kind::foreign_state: reply_page(fd, "400 Bad Request", text::kForeignState); return;
    case Route::Kind::callback: break;
  }
  if (attempt.cancelled) {
    reply_page(fd, "200 OK", text::kCancelled);
    return;
  }
  // Exactly one request per attempt reaches the pages.
  if (attempt.used.exchange(true)) {
    reply_page(fd, "409 Conflict", text::kAlreadyUsed);
    return;
  }

  auto channel = std::make_shared<Channel>();
  store_sender(shared, std::make_unique<Sender>(channel));
  emit_callback(platform, events, route.payload);

  auto verdict = channel->wait(options.verdict_wait);
  std::string message;
  if (!verdict) {
    message = text::kCheckWindow;
  } else if (verdict->ok) {
    message = text::kSignedIn;
  } else {
    message = std::string(text::kDidNotFinish) + escape_html(first_chars(verdict->message, kMessageChars));
  }
  reply_page(fd, "200 OK", message);
  attempt.finished = true;
}

void accept_until_over(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Attempt>& attempt,
                       framework::EventSink& events, platform::Platform& platform, int listener) {
  const auto& options = shared->options;
  const auto deadline = SteadyClock::now() + options.unused_deadline;
  while (!attempt->cancelled) {
    if (attempt->finished) break;
    // Once a callback was used, only its finished page ends the loop.
    if (!attempt->used && SteadyClock::now() >= deadline) break;

    int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      std::this_thread::sleep_for(options.poll);
      continue;
    }
    if (attempt->in_flight >= options.max_connections || !register_connection(*shared, fd)) {
      ::close(fd);
      continue;
    }
    ++attempt->in_flight;
    bool started = start_thread(shared, [shared, attempt, &events, &platform, fd] {
      handle_connection(*shared, *attempt, events, platform, fd);
      close_connection(*shared, fd);
      --attempt->in_flight;
    });
    if (!started) {
      close_connection(*shared, fd);
      --attempt->in_flight;
    }
  }
  ::close(listener);
  clear_current(*shared, attempt);
  if (!attempt->cancelled && !attempt->used) {
    emit_callback(platform, events, {std::nullopt, std::string("timed_out")});
  }
}

}  // namespace

OAuthState::OAuthState(Options options) : shared_(std::make_shared<Shared>(std::move(options))) {}

OAuthState::~OAuthState() {
  auto& shared = *shared_;
  cancel_current(shared);
  shared.stopping = true;
  std::unique_lock held(shared.threads_lock);
  while (shared.threads > 0) {
    // Wake connections still reading a head (their reads end) and the one
    // waiting for a verdict (it answers the browser); the accept loops notice
    // the cancel on their next poll.
    for (int fd : shared.connections) (void)::shutdown(fd, SHUT_RD);
    held.unlock();
    take_sender(shared);
    held.lock();
    shared.threads_done.wait_for(held, kStopCheck);
  }
  held.unlock();
  join_finished(shared, true);
}

Result<PortReply> oauth_listen(OAuthState& state, framework::EventSink& events, platform::Platform& platform,
                               const std::string& state_value) {
  auto& shared = state.shared_;
  const auto& options = shared->options;
  if (!valid_state(state_value)) return err(std::string(kMalformedState));
  cancel_current(*shared);

  int listener = -1;
  std::uint16_t port = 0;
  for (int pass = 0; pass < options.bind_passes && listener < 0; ++pass) {
    if (pass > 0) std::this_thread::sleep_for(options.bind_retry);
    for (auto candidate : options.ports) {
      listener = bind_loopback(candidate);
      if (listener >= 0) {
        port = candidate;
        break;
      }
    }
  }
  if (listener < 0) return err(std::string(kNoFreePort));

  int flags = ::fcntl(listener, F_GETFL);
  if (flags < 0 || ::fcntl(listener, F_SETFL, flags | O_NONBLOCK) != 0) {
    std::string reason = std::strerror(errno);
    ::close(listener);
    return err(reason);
  }

  auto attempt = std::make_shared<Attempt>(state_value);
  {
    std::lock_guard held(shared->current_lock);
    shared->current = attempt;
  }
  bool started = start_thread(shared, [shared, attempt, &events, &platform, listener] {
    accept_until_over(shared, attempt, events, platform, listener);
  });
  if (!started) {
    ::close(listener);
    clear_current(*shared, attempt);
    return err(std::string(kMalformedState));
  }
  return PortReply{port};
}

Status oauth_cancel(OAuthState& state) {
  cancel_current(*state.shared_);
  return ok();
}

Status oauth_finish(OAuthState& state, bool ok_, const std::string& message) {
  if (auto sender = take_sender(*state.shared_)) sender->send({ok_, message});
  return ok();
}

}  // namespace rdz::oauth
