#include "framework/test_control.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

namespace rdz::framework {
namespace {

using nlohmann::json;

void write_line(int fd, const json& answer) {
  std::string text = answer.dump() + "\n";
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    auto n = ::write(fd, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Runs one request on the main loop; the answer is written from there.
void handle(App& app, int fd, const std::string& line) {
  json request = json::parse(line, nullptr, false);
  if (request.is_discarded()) return write_line(fd, {{"ok", false}, {"error", "bad json"}});
  auto op = request.value("op", "");
  if (op == "windows") {
    json list = json::array();
    for (auto& [label, window] : app.windows())
      list.push_back({{"label", label},
                      {"xid", window->native_id()},
                      {"visible", window->is_visible().value_or(false)}});
    return write_line(fd, {{"ok", true}, {"value", list}});
  }
  if (op == "eval") {
    auto* window = app.window(request.value("window", ""));
    if (!window) return write_line(fd, {{"ok", false}, {"error", "no such window"}});
    window->webview().run_script_for_result(request.value("script", ""), [fd](Result<std::string> r) {
      if (r) write_line(fd, {{"ok", true}, {"value", json::parse(*r, nullptr, false)}});
      else write_line(fd, {{"ok", false}, {"error", r.error()}});
    });
    return;
  }
  if (op == "show" || op == "hide") {
    auto* window = app.window(request.value("window", ""));
    if (!window) return write_line(fd, {{"ok", false}, {"error", "no such window"}});
    auto done = op == "show" ? window->show() : window->hide();
    if (!done) return write_line(fd, {{"ok", false}, {"error", done.error()}});
    return write_line(fd, {{"ok", true}, {"value", nullptr}});
  }
  if (op == "quit") {
    write_line(fd, {{"ok", true}});
    app.platform().quit(0);
    return;
  }
  write_line(fd, {{"ok", false}, {"error", "unknown op"}});
}

void serve_client(App& app, int fd) {
  std::string buffer;
  char chunk[4096];
  for (;;) {
    auto n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    for (auto nl = buffer.find('\n'); nl != std::string::npos; nl = buffer.find('\n')) {
      auto line = buffer.substr(0, nl);
      buffer.erase(0, nl + 1);
      app.platform().post_main([&app, fd, line] { handle(app, fd, line); });
    }
  }
  // The descriptor stays open for answers still on their way; the process
  // ends soon after a test disconnects.
}

}  // namespace

Status start_test_control(App& app) {
  const char* path = std::getenv("RDZ_TEST_CONTROL");
  if (!path || !*path) return ok();
  int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server < 0) return err("test control: socket failed");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path, sizeof(address.sun_path) - 1);
  ::unlink(path);
  if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(server, 4) != 0) {
    ::close(server);
    return err(std::string("test control: cannot listen on ") + path);
  }
  std::thread([&app, server] {
    for (;;) {
      int client = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::thread([&app, client] { serve_client(app, client); }).detach();
    }
  }).detach();
  return ok();
}

}  // namespace rdz::framework
