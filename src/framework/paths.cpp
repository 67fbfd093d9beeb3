#include "framework/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace rdz::framework {

Result<std::string> data_dir(const std::string& identifier) {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0]) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return err("no home directory");
  }
  auto dir = base / identifier;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return err("cannot create " + dir.string() + ": " + ec.message());
  return dir.string();
}

Status write_file_atomically(const std::string& path, const std::string& contents) {
  std::filesystem::path target(path);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  auto temp = target;
  temp += ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return err("cannot write " + temp.string());
    out << contents;
    out.flush();
    if (!out) return err("cannot write " + temp.string());
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return err("cannot replace " + target.string() + ": " + ec.message());
  }
  return ok();
}

}  // namespace rdz::framework
