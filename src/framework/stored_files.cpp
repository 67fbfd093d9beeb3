/*
 * Finds a stored file by its path and unpacks it; both steps only read the static data, so callers
 * share it without locks.
 */
#include "framework/stored_files.h"

#include <brotli/decode.h>

#include "framework/asset_hash.h"

namespace rdz::framework {

const StoredFile* find_stored(const StoredTable& table, std::string_view path) {
  // An empty table may have no buckets, and the modulo below would divide by zero.
  if (table.file_count == 0) return nullptr;
  auto bucket = asset_hash(path, 0) % table.bucket_count;
  auto slot = asset_hash(path, table.displacements[bucket]) % table.slot_count;
  auto index = table.slots[slot];
  if (index < 0) return nullptr;
  const auto& file = table.files[index];
  // Any path hashes to some slot, so the comparison is what rejects unknown ones.
  return file.path == path ? &file : nullptr;
}

Result<std::string> decompress(const StoredFile& file) {
  std::string out(file.size, '\0');
  std::size_t out_size = out.size();
  auto status =
      BrotliDecoderDecompress(file.compressed.size(), reinterpret_cast<const std::uint8_t*>(file.compressed.data()),
                              &out_size, reinterpret_cast<std::uint8_t*>(out.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || out_size != file.size)
    return err("stored file " + std::string(file.path) + " is damaged");
  return out;
}

}  // namespace rdz::framework
