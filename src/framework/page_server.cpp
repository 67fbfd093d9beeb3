/*
 * Answers page requests from the table of stored files. serve cuts the path down to a file name,
 * resolve_path finds the entry, and the contents are decompressed and sent with a type taken from
 * the file's extension. The page itself also carries the policy text that build_policy writes.
 */
#include "framework/page_server.h"

#include <array>
#include <utility>

namespace rdz::framework {

// A directive without sources is written as its name alone. Names a and b with sources x y and
// none give "a x y; b".
std::string build_policy(const std::vector<Directive>& directives) {
  std::string out;
  for (const auto& d : directives) {
    if (!out.empty()) out += "; ";
    out += d.name;
    for (const auto& s : d.sources) out += " " + s;
  }
  return out;
}

const StoredFile* resolve_path(const StoredTable& table, std::string_view path) {
  std::string p(path);
  if (p.empty() || p[0] != '/') p.insert(p.begin(), '/');
  if (auto f = find_stored(table, p)) return f;
  if (auto f = find_stored(table, p + ".html")) return f;
  // Dropping the final slash makes "/docs/" look for "/docs/index.html" rather than one with a
  // double slash.
  std::string dir = p.back() == '/' ? p.substr(0, p.size() - 1) : p;
  if (auto f = find_stored(table, dir + "/index.html")) return f;
  return find_stored(table, "/index.html");
}

std::string content_type_for(std::string_view path) {
  static const std::array<std::pair<std::string_view, std::string_view>, 14> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".webp", "image/webp"},
      {".svg", "image/svg+xml"},
      {".ttf", "font/ttf"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".mp3", "audio/mpeg"},
  }};
  // The dot must lie in the last path segment: "/a.b/c" has no extension and gets the general
  // type.
  auto dot = path.rfind('.');
  if (dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos) {
    auto ext = path.substr(dot);
    for (auto& [e, type] : types)
      if (e == ext) return std::string(type);
  }
  return "application/octet-stream";
}

platform::PageResponse PageServer::serve(const std::string& path) const {
  // Queries and fragments never name a different file.
  auto cut = path.find_first_of("?#");
  // Without a query or fragment cut is npos, and substr then takes the whole path.
  auto clean = path.substr(0, cut);
  const StoredFile* file = resolve_path(table_, clean);
  if (!file) return {404, "text/plain; charset=utf-8", {}, "not found"};
  auto body = decompress(*file);
  if (!body) return {500, "text/plain; charset=utf-8", {}, body.error()};
  // The type follows the file found, not the path asked for, so "/about" served from "/about.html"
  // is sent as HTML.
  platform::PageResponse response{200, content_type_for(file->path), {}, std::move(*body)};
  if (file->path == page_path_) response.headers.emplace_back("Content-Security-Policy", policy_);
  return response;
}

}  // namespace rdz::framework
