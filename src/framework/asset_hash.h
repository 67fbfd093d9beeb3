#pragma once
// The hash shared by the build-time table generator and the run-time lookup of
// stored front-end files. Changing it changes every generated table.

#include <cstdint>
#include <string_view>

namespace rdz::framework {

constexpr std::uint64_t asset_hash(std::string_view key, std::uint64_t seed) {
  std::uint64_t h = 0xcbf29ce484222325ull ^ (seed * 0x9e3779b97f4a7c15ull);
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace rdz::framework
