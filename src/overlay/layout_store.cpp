/*
 * Moves the layout store between memory and disk. The store and its save counter live in the
 * shared overlay state; flush_store and start_delayed_save advance the counter, and persist passes
 * a store with a counter value to the overlay's writer. Loading reports no error and gives an
 * empty store instead.
 */
#include "overlay/layout_store.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "framework/paths.h"
#include "overlay/displays.h"
#include "overlay/overlay.h"

namespace rdz::overlay {
namespace {

// An empty file gives an empty string, not none: inserting no characters sets the fail bit on
// text, while only in is tested.
std::optional<std::string> read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace

Status StoreWriter::write(const std::string& path, const Store& store, std::uint64_t generation) {
  // Equal counters pass, which the migration relies on when it writes without advancing the
  // counter. After 7 was written, 6 is skipped and reported as ok, while 7 and 8 are written.
  if (written_ && generation < *written_) return ok();
  if (auto done = framework::write_file_atomically(path, write_store(store)); !done) return done;
  // Set only after success, so a failed write does not make the writer skip a later copy.
  written_ = generation;
  return ok();
}

std::optional<std::string> store_path(const Overlay& overlay) {
  if (!overlay.host.data_dir) return std::nullopt;
  return (std::filesystem::path(*overlay.host.data_dir) / kLayoutFileName).string();
}

void flush_store(Overlay& overlay) {
  auto& s = overlay.state();
  persist(overlay, s.layout_store, ++s.persist_generation);
}

void persist(Overlay& overlay, const Store& store, std::uint64_t generation) {
  overlay.host.platform.assert_main_thread("the overlay layout file's writer");
  auto path = store_path(overlay);
  if (!path) return;
  // Failures to save are silent; the next save tries again.
  (void)overlay.writer.write(*path, store, generation);
}

void start_delayed_save(Overlay& overlay) {
  // If this request takes 5 and a flush makes it 6, the timer finds a mismatch and does nothing.
  // With no flush between, the timer's own flush saves as 6.
  auto generation = ++overlay.state().persist_generation;
  auto& platform = overlay.host.platform;
  // Each request restarts the delay, so a quick run of resizes ends in one save.
  if (overlay.save_timer) platform.cancel(overlay.save_timer);
  overlay.save_timer = platform.schedule(kDelayedSave, [&overlay, generation] {
    overlay.save_timer = 0;
    if (overlay.state().persist_generation == generation) flush_store(overlay);
  });
}

Store load_layout_store(const Overlay& overlay) {
  auto path = store_path(overlay);
  if (!path) return {};
  auto text = read_text(*path);
  if (!text) return {};
  return load_store_text(*text);
}

bool migrate_legacy(Overlay& overlay, Store& copy, const Display& display, Extent size) {
  if (!overlay.host.data_dir) return false;
  std::filesystem::path dir(*overlay.host.data_dir);
  auto legacy = dir / kLegacyFileName;
  std::error_code ec;
  // The link itself is looked at, not its target, so a dangling link still counts as present and
  // is moved aside.
  if (!std::filesystem::exists(std::filesystem::symlink_status(legacy, ec))) return false;

  std::optional<LegacyAnchor> anchor;
  if (auto text = read_text(legacy)) {
    if (auto read = read_legacy(*text); read && read->usable()) anchor = *read;
  }
  // Moved aside whether or not it could be used, so a broken file is tried
  // only once; a failed rename is tried again on the next start.
  std::filesystem::rename(legacy, dir / kLegacyMigratedName, ec);

  if (!anchor || !copy.displays.empty()) return false;
  Place at = legacy_place(anchor->corner, anchor->dx, anchor->dy, display.frame, size);
  copy.record(display.key, std::nullopt, at.x, at.y);
  auto& s = overlay.state();
  // copy had no records before this one, so the shared store now holds just the migrated place.
  s.layout_store = copy;
  // Saved at once without counting as a save request: a pending delayed save
  // still runs after it.
  persist(overlay, copy, s.persist_generation);
  return true;
}

}  // namespace rdz::overlay
