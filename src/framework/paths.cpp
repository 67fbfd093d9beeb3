/*
 * Finds the program's data directory and replaces files so that a reader sees either the old text
 * or the new. The write goes to a temporary file, which is flushed, renamed over the target and
 * followed by a flush of the directory.
 */
#include "framework/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace rdz::framework {

Result<std::string> data_dir(const std::string& identifier) {
  std::filesystem::path base;
  // A relative XDG_DATA_HOME is ignored, as if it were unset, and HOME is tried next.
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
  std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The temporary file sits beside the target because rename cannot cross file systems. The
  // process id keeps two processes from writing to the same one.
  auto temp = target;
  temp += ".tmp-" + std::to_string(::getpid());
  auto failed = [&temp](const std::string& what) {
    // errno is read first, since unlink may overwrite it.
    std::string reason = std::strerror(errno);
    ::unlink(temp.c_str());
    return err(what + ": " + reason);
  };

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failed("cannot write " + temp.string());
  // write may take fewer bytes than offered, so the loop goes on from where it stopped. Empty
  // contents skip it and leave an empty file.
  for (std::size_t written = 0; written < contents.size();) {
    auto n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is built before close, which may change errno.
      auto error = failed("cannot write " + temp.string());
      ::close(fd);
      return error;
    }
    written += static_cast<std::size_t>(n);
  }
  // The new text must be on the disk before the name points at it, or a
  // power loss right after the rename leaves an empty file.
  if (::fsync(fd) != 0) {
    auto error = failed("cannot write " + temp.string());
    ::close(fd);
    return error;
  }
  if (::close(fd) != 0) return failed("cannot write " + temp.string());
  if (::rename(temp.c_str(), target.c_str()) != 0) return failed("cannot replace " + target.string());
  // And the rename is kept only once the directory is.
  int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the target already has the new text; an error from here means only that the rename may
  // not survive a power loss.
  if (dir_fd < 0 || ::fsync(dir_fd) != 0) {
    std::string reason = std::strerror(errno);
    if (dir_fd >= 0) ::close(dir_fd);
    return err("cannot flush " + dir.string() + ": " + reason);
  }
  ::close(dir_fd);
  return ok();
}

}  // namespace rdz::framework
