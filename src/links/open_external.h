#pragma once
// Hands an allow-listed address to the user's default browser through the
// desktop's opener, started directly (no shell) with the address as its only
// argument.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "links/allow_list.h"

namespace rdz::links {

inline constexpr std::string_view kOpener = "xdg-open";
inline constexpr std::string_view kRefused = "That link cannot be opened.";
inline constexpr std::string_view kNoBrowser = "Could not open your browser.";

// Starts programs without waiting for them.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts `program` with exactly `args` after its name, without a shell.
  // The finished process is reaped on a short-lived thread of its own.
  virtual Status start(const std::string& program, const std::vector<std::string>& args) = 0;
};

class ProcessLauncher final : public Launcher {
 public:
  // Looks programs up on the process's PATH.
  ProcessLauncher() = default;
  // Looks them up only in these ":"-separated directories.
  explicit ProcessLauncher(std::string search_path) : search_path_(std::move(search_path)) {}

  Status start(const std::string& program, const std::vector<std::string>& args) override;

 private:
  std::optional<std::string> search_path_;
};

// Refused addresses start nothing and fail with kRefused; a failure to start
// the opener fails with kNoBrowser.
Status open_external(const std::string& url, const AllowList& list, Launcher& launcher);

// With the build's settings and the desktop's opener.
Status open_external(const std::string& url);

}  // namespace rdz::links
