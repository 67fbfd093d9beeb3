/*
 * Lets a test drive the running program through JSON lines on a local socket. One thread,
 * read_requests, polls the wake pipe, the listening socket and the connections, cuts the input
 * into lines and posts each to the main loop, where handle does the work and writes the answer. A
 * Connection is shared by the reader and the requests posted from it. start launches the thread
 * once everything it refers to exists; the destructor wakes it, joins it and then closes the
 * descriptors.
 */
#include "framework/test_control.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace rdz::framework {
namespace {

using nlohmann::json;

constexpr int kBacklog = 4;

// One test's connection. Answers are written from the main loop, possibly
// after the test has hung up, so the descriptor closes only once the reader
// and every request still on its way have let go of it.
struct Connection {
  explicit Connection(int fd) : fd(fd) {}
  ~Connection() { ::close(fd); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void write_line(const json& answer) const {
    std::string text = answer.dump() + "\n";
    const char* p = text.data();
    std::size_t left = text.size();
    // A send may take just part of the text, so the rest is sent again from where it stopped. A
    // test that has hung up gives an error here, not a signal, and the remainder is dropped.
    while (left > 0) {
      auto n = ::send(fd, p, left, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }

  const int fd;
  std::string buffer;  // the reader's unfinished line
};
using Shared = std::shared_ptr<Connection>;

// Runs one request on the main loop; the answer is written from there.
void handle(App& app, const StartupMarks& marks, const Shared& connection, const std::string& line) {
  json request = json::parse(line, nullptr, false);
  if (request.is_discarded()) return connection->write_line({{"ok", false}, {"error", "bad json"}});
  auto op = request.value("op", "");
  if (op == "windows") {
    json list = json::array();
    for (auto& [label, window] : app.windows())
      list.push_back(
          {{"label", label}, {"xid", window->native_id()}, {"visible", window->is_visible().value_or(false)}});
    return connection->write_line({{"ok", true}, {"value", list}});
  }
  if (op == "eval") {
    auto* window = app.window(request.value("window", ""));
    if (!window) return connection->write_line({{"ok", false}, {"error", "no such window"}});
    // The result may come after handle has returned, so the callback holds its own share of the
    // connection.
    window->webview().run_script_for_result(request.value("script", ""), [connection](Result<std::string> r) {
      if (r) connection->write_line({{"ok", true}, {"value", json::parse(*r, nullptr, false)}});
      else connection->write_line({{"ok", false}, {"error", r.error()}});
    });
    return;
  }
  if (op == "show" || op == "hide") {
    auto* window = app.window(request.value("window", ""));
    if (!window) return connection->write_line({{"ok", false}, {"error", "no such window"}});
    auto done = op == "show" ? window->show() : window->hide();
    if (!done) return connection->write_line({{"ok", false}, {"error", done.error()}});
    return connection->write_line({{"ok", true}, {"value", nullptr}});
  }
  if (op == "marks") {
    json value = json::object();
    for (const auto& [name, ms] : marks) value[name] = ms;
    return connection->write_line({{"ok", true}, {"value", value}});
  }
  if (op == "quit") {
    // Answered first, so the line is sent before the main loop is told to end.
    connection->write_line({{"ok", true}});
    app.platform().quit(0);
    return;
  }
  connection->write_line({{"ok", false}, {"error", "unknown op"}});
}

// Reads every connection until the wake descriptor says stop; each whole
// line goes to the main loop.
void read_requests(App& app, const StartupMarks& marks, int listen_fd, int wake_fd) {
  std::vector<Shared> connections;
  for (;;) {
    std::vector<pollfd> fds{{wake_fd, POLLIN, 0}, {listen_fd, POLLIN, 0}};
    for (const auto& c : connections) fds.push_back({c->fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) return;
    // Connections to keep are gathered apart and swapped in after the loop, so that connections[i]
    // goes on matching fds[i + 2] throughout.
    std::vector<Shared> open;
    for (std::size_t i = 0; i < connections.size(); ++i) {
      auto& connection = connections[i];
      if (!fds[i + 2].revents) {
        open.push_back(connection);
        continue;
      }
      char chunk[4096];
      // Accepted sockets are blocking; MSG_DONTWAIT keeps a false wake-up from stalling every
      // other connection.
      auto n = ::recv(connection->fd, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        open.push_back(connection);
        continue;
      }
      if (n <= 0) continue;  // hung up: answers still on their way keep it alive
      connection->buffer.append(chunk, static_cast<std::size_t>(n));
      // One chunk may hold several lines or part of one: after {"op":"windows"}, a newline and
      // {"op":"qu, one request is posted and the unfinished piece waits in the buffer.
      for (auto nl = connection->buffer.find('\n'); nl != std::string::npos; nl = connection->buffer.find('\n')) {
        auto line = connection->buffer.substr(0, nl);
        connection->buffer.erase(0, nl + 1);
        app.platform().post_main([&app, &marks, connection, line] { handle(app, marks, connection, line); });
      }
      open.push_back(connection);
    }
    connections.swap(open);
    if (fds[1].revents & POLLIN) {
      // One newcomer a round is enough: poll reports the socket again while more are queued. The
      // newcomer is first polled in the next round, as fds has no entry for it yet.
      int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) connections.push_back(std::make_shared<Connection>(fd));
    }
  }
}

}  // namespace

Result<std::unique_ptr<TestControl>> TestControl::start(App& app, const std::string& path, StartupMarks marks) {
  sockaddr_un address{};
  if (path.size() >= sizeof(address.sun_path)) return err("test control: socket path too long");
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int wake[2] = {-1, -1};
  if (server < 0 || ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (server >= 0) ::close(server);
    return err("test control: socket failed");
  }
  ::unlink(path.c_str());
  if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(server, kBacklog) != 0) {
    for (int fd : {server, wake[0], wake[1]}) ::close(fd);
    return err("test control: cannot listen on " + path);
  }
  // The object comes first because the thread refers to its marks_, which must stay in place while
  // it runs.
  std::unique_ptr<TestControl> control(new TestControl(server, wake[0], wake[1], std::move(marks)));
  control->reader_ = std::thread(
      [&app, &marks = control->marks_, server, wake_fd = wake[0]] { read_requests(app, marks, server, wake_fd); });
  return control;
}

TestControl::~TestControl() {
  if (reader_.joinable()) {
    (void)!::write(wake_write_, "x", 1);
    reader_.join();
  }
  // Closed after the join: the thread polls the first two, and a closed number could be reused for
  // another file.
  for (int fd : {listen_fd_, wake_read_, wake_write_}) ::close(fd);
}

}  // namespace rdz::framework
