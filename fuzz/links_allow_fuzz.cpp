// Feeds arbitrary addresses to the link opener's allow-list and checks that
// nothing it admits beyond the exact entries leaves the backend's origin.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "links/allow_list.h"

namespace {

using namespace rdz::links;

void check(bool holds) {
  if (!holds) std::abort();
}

AllowList make(const std::string& env, const std::string& backend) {
  rdz::framework::Settings s;
  s.build_env = env;
  s.backend_url = backend;
  s.legal_url = "https://maker.example";
  s.download_url = "https://maker.example/download";
  s.support_email = "help@maker.example";
  return allow_list(s);
}

bool is_exact(std::string_view url, const AllowList& list) {
  for (const auto& e : list.exact) {
    if (e == url) return true;
  }
  return false;
}

void check_admitted(std::string_view url, const AllowList& list) {
  if (!allowed(url, list) || is_exact(url, list)) return;
  const std::string& origin = list.origin;
  check(!origin.empty());
  // Byte for byte the origin, except for letter case of the host.
  check(url.size() >= origin.size());
  for (std::size_t i = 0; i < origin.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    check(c == origin[i]);
  }
  check(url.size() == origin.size() || url[origin.size()] == '/' || url[origin.size()] == '?' ||
        url[origin.size()] == '#');
  for (char ch : url) {
    auto b = static_cast<unsigned char>(ch);
    check(b > 0x20 && b != 0x7F);
    check(std::string_view("\"<>\\^`|").find(ch) == std::string_view::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const AllowList release = make("release", "https://proj.backend.example");
  static const AllowList development = make("development", "http://127.0.0.1:54321");
  std::string_view url(reinterpret_cast<const char*>(data), size);
  check_admitted(url, release);
  check_admitted(url, development);

  // The input as a backend setting: the list built from it must hold too.
  auto odd = make(size % 2 ? "release" : "development", std::string(url));
  check(odd.origin.find_first_of("@ \t\r\n") == std::string::npos);
  check_admitted(url, odd);
  return 0;
}
