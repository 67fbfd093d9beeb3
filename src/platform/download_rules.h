// Downloads a page may start: only the main view, only a blob: address the
// page made itself, saved into the user's download folder under the base
// name it suggested, never over an existing file. The rules are here, apart
// from WebKit, so that they are tested on their own.
#pragma once

#include <functional>
#include <string>

namespace rdz::platform {

inline constexpr const char* kFallbackDownloadName = "download";

/** A blob: address made by a page of `origin` ("rdz://app" → "blob:rdz://app/<id>"). */
inline bool is_own_blob(const std::string& origin, const std::string& uri) {
  const std::string prefix = "blob:" + origin + "/";
  return !origin.empty() && uri.size() > prefix.size() && uri.compare(0, prefix.size(), prefix) == 0;
}

/** The suggested name's last path part; a name that is empty or only dots becomes a fixed one. */
inline std::string download_file_name(const std::string& suggested) {
  const auto slash = suggested.find_last_of("/\\");
  std::string base = slash == std::string::npos ? suggested : suggested.substr(slash + 1);
  if (base.find_first_not_of(". \t") == std::string::npos) return kFallbackDownloadName;
  return base;
}

/** The folder downloads go to: the desktop's download folder, else home. */
inline std::string download_folder(const std::string& xdg_download, const std::string& home) {
  return xdg_download.empty() ? home : xdg_download;
}

/** `folder/name`, or the first free `folder/stem (n).ext` when that is taken. */
inline std::string unused_download_path(const std::string& folder, const std::string& name,
                                        const std::function<bool(const std::string&)>& exists) {
  const std::string first = folder + "/" + name;
  if (!exists(first)) return first;
  const auto dot = name.find_last_of('.');
  const bool has_ext = dot != std::string::npos && dot > 0;
  const std::string stem = has_ext ? name.substr(0, dot) : name;
  const std::string ext = has_ext ? name.substr(dot) : "";
  for (int n = 1;; ++n) {
    std::string candidate = folder + "/" + stem + " (" + std::to_string(n) + ")" + ext;
    if (!exists(candidate)) return candidate;
  }
}

}  // namespace rdz::platform
