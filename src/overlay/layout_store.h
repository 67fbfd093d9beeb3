#pragma once
// Keeping "overlay-layout.json" in step with the in-memory layout store:
// saves now, the delayed save after a user resize, loading at set-up and the
// one-time move of the older position file.
//
// Saves come from several places (commands, hiding, settling, the delayed
// save, the migration), all on the main loop. Each writes the store with the
// save counter of that moment; one writer writes them through a temporary
// file renamed over the old one, and drops a copy older than the one it
// wrote last, so a late save never puts back an older place.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "overlay/layout_file.h"
#include "overlay/placement.h"

namespace rdz::overlay {

class Overlay;
struct Display;

inline constexpr std::chrono::milliseconds kDelayedSave{400};

class StoreWriter {
 public:
  // Writes store, as of save counter generation, to path. Failures are the
  // caller's to drop; an older copy than the last written is skipped.
  Status write(const std::string& path, const Store& store, std::uint64_t generation);

 private:
  std::optional<std::uint64_t> written_;
};

// The layout file's path, none without a data directory.
std::optional<std::string> store_path(const Overlay& overlay);

// Saves the current store now; a pending delayed save then does nothing.
void flush_store(Overlay& overlay);

// Writes this store; every failure is silent.
void persist(Overlay& overlay, const Store& store, std::uint64_t generation);

// Saves 400 ms from now unless another save is asked for first.
void start_delayed_save(Overlay& overlay);

// The store as set-up finds it: read and pruned, or empty when the file is
// missing, unreadable or malformed. The file itself is left as it is.
Store load_layout_store(const Overlay& overlay);

// The first layout of a run moves "overlay-position.json" aside. When it held
// a usable place and the store has no record yet, the place is recorded in
// copy (and in the shared store) under the display's key and saved at once.
// Returns whether it recorded a place.
bool migrate_legacy(Overlay& overlay, Store& copy, const Display& display, Extent size);

}  // namespace rdz::overlay
