#pragma once
// The built web front-end, stored in the program at build time. Every file is
// kept brotli-compressed in a static perfect-hash table: a lookup costs one
// hash, one displaced hash and one comparison, and nothing is built at start-up.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace rdz::framework {

struct StoredFile {
  std::string_view path;        // "/index.html", "/assets/index-1a2b3c4d.js"
  std::string_view compressed;  // brotli bytes
  std::size_t size;             // bytes once decompressed
};

// The layout the generator writes; see tools/embed_assets.cpp.
struct StoredTable {
  const StoredFile* files;
  std::size_t file_count;
  const std::uint32_t* displacements;  // one per bucket
  std::size_t bucket_count;
  const std::int32_t* slots;  // index into files, -1 for an empty slot
  std::size_t slot_count;
};

// Exact lookup; nullptr when no stored file has this path.
const StoredFile* find_stored(const StoredTable& table, std::string_view path);

Result<std::string> decompress(const StoredFile& file);

// The program's own front-end.
const StoredTable& app_files();

}  // namespace rdz::framework
