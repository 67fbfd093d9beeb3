#pragma once
// HTTPS requests for the updater (blocking; run them off the main thread).
// Plain http is refused, including as the target of a redirect.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"

namespace rdz::framework::updater {

struct FetchOptions {
  std::string ca_file;  // empty: the system's trust store
  std::chrono::seconds connect_timeout{15};
  std::chrono::seconds manifest_timeout{30};
  // A download that moves less than one byte a second for this long is cut.
  std::chrono::seconds stall_timeout{30};
  std::size_t max_manifest_bytes = 1 << 20;
  std::uint64_t max_download_bytes = std::uint64_t{1} << 30;
};

struct TextResponse {
  long status = 0;
  std::string body;
};

// Answers any HTTP status; fails on transport errors and oversized bodies.
Result<TextResponse> fetch_text(const std::string& url, const FetchOptions& options,
                                const std::atomic<bool>* stop = nullptr);

struct DownloadEvents {
  std::function<void(std::optional<std::uint64_t> length)> started;
  std::function<void(std::size_t chunk)> progress;
};

// Streams a 200 answer into path; anything else fails (the file may then be
// partial, the caller removes it).
Status fetch_to_file(const std::string& url, const std::string& path, const FetchOptions& options,
                     const DownloadEvents& events, const std::atomic<bool>* stop = nullptr);

}  // namespace rdz::framework::updater
