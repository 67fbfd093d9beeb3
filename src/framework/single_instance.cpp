#include "framework/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>

namespace rdz::framework {
namespace {

constexpr std::size_t kMaxMessage = 64 * 1024;

bool make_address(const std::string& path, sockaddr_un& address) {
  if (path.size() >= sizeof(address.sun_path)) return false;
  address = {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

void serve(int client, platform::Platform& platform, const SingleInstance::OnSecondLaunch& on_second_launch) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
    ::close(client);
    return;
  }
  timeval timeout{2, 0};
  ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string text;
  char chunk[4096];
  while (text.size() < kMaxMessage) {
    auto n = ::read(client, chunk, sizeof chunk);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    if (text.find('\n') != std::string::npos) break;
  }
  auto message = nlohmann::json::parse(text.substr(0, text.find('\n')), nullptr, false);
  std::vector<std::string> links;
  if (message.is_object() && message.contains("links") && message["links"].is_array())
    for (auto& link : message["links"])
      if (link.is_string()) links.push_back(link.get<std::string>());
  // The answer tells the new launch it was heard and may end.
  (void)!::write(client, "ok\n", 3);
  ::close(client);
  if (!message.is_discarded()) platform.post_main([on_second_launch, links] { on_second_launch(links); });
}

}  // namespace

SingleInstance::~SingleInstance() {
  ::shutdown(fd_, SHUT_RDWR);
  ::close(fd_);
  ::unlink(path_.c_str());
}

std::string SingleInstance::socket_path(const std::string& identifier) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/" + identifier + ".instance";
  return "/tmp/" + identifier + "-" + std::to_string(::getuid()) + ".instance";
}

bool SingleInstance::forward(const std::string& path, const std::vector<std::string>& links) {
  sockaddr_un address;
  if (!make_address(path, address)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  timeval timeout{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return false;
  }
  std::string text = nlohmann::json{{"links", links}}.dump() + "\n";
  bool heard = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  char answer[3] = {};
  heard = heard && ::read(fd, answer, sizeof answer) == 3 && std::memcmp(answer, "ok\n", 3) == 0;
  ::close(fd);
  return heard;
}

Result<std::unique_ptr<SingleInstance>> SingleInstance::listen(const std::string& path,
                                                               platform::Platform& platform,
                                                               OnSecondLaunch on_second_launch) {
  sockaddr_un address;
  if (!make_address(path, address)) return err("single instance: socket path too long");
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return err("single instance: cannot make a socket");
  // Nobody answered on it, so whatever is there is left from a crash.
  ::unlink(path.c_str());
  auto old_mask = ::umask(0077);
  int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::umask(old_mask);
  if (bound != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return err("single instance: cannot listen on " + path);
  }
  std::thread([fd, &platform, on_second_launch] {
    for (;;) {
      int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      serve(client, platform, on_second_launch);
    }
  }).detach();
  return std::unique_ptr<SingleInstance>(new SingleInstance(path, fd));
}

}  // namespace rdz::framework
