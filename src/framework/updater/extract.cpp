/*
 * Unpacks an update archive into a directory that must not exist yet, and removes it again when
 * unpacking fails. Each entry is checked before it touches the disk: its name, the links on its
 * way, its type, its link target and the running size; then its path is placed under the root and
 * libarchive writes it. After the last entry the whole tree is walked once more for links that
 * lead out. The two name checks work on text alone, the two link walks on the disk.
 */
#include "framework/updater/extract.h"

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

namespace rdz::framework::updater {
namespace {

namespace fs = std::filesystem;

// 4 times 2^30 bytes, 4 GiB, summed over the sizes the entries declare.
constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{4} << 30;
constexpr std::size_t kMaxEntries = 100000;
// Set-id bits and write access for others never come out of an update.
constexpr mode_t kKeptPermissions = 0755;

std::vector<std::string> parts_of(const std::string& name) {
  std::vector<std::string> parts;
  // "a//b" gives "a", "" and "b", and "/a" starts with an empty part, so callers skip empty parts
  // themselves.
  std::stringstream in(name);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  return parts;
}

// libarchive's own symlink guard also inspects the directories above the
// destination (a symlinked home would fail it), so the walk through
// links already unpacked is refused here, inside the root only.
bool passes_through_link(const fs::path& root, const std::string& name) {
  fs::path at = root;
  auto parts = parts_of(name);
  // The last part is looked at too: once "d" is unpacked as a link, both "d/file" and a second
  // entry "d" are refused.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty() || parts[i] == ".") continue;
    at /= parts[i];
    std::error_code ec;
    auto status = fs::symlink_status(at, ec);
    if (ec) return false;  // not there yet: nothing further down exists either
    if (fs::is_symlink(status)) return true;
  }
  return false;
}

// Each link was checked on its own as it came; chained links ("d" -> "x",
// "e" -> "d/../..") can still resolve outside, so the finished tree is
// resolved as the system will resolve it.
bool links_resolve_inside(const fs::path& root) {
  std::error_code ec;
  auto base = fs::canonical(root, ec);
  if (ec) return false;
  // The iterator lists links to directories but does not enter them, so the walk stays in the tree
  // and cannot loop.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_symlink(ec)) continue;
    auto resolved = fs::weakly_canonical(it->path(), ec);
    if (ec) return false;
    // With the base /v/1, a link to /v/2/x gives ../2/x and is refused, while /v/1/lib gives lib.
    auto rel = resolved.lexically_relative(base);
    if (rel.empty() || *rel.begin() == "..") return false;
  }
  return !ec;
}

std::string message_of(archive* a, const std::string& fallback) {
  const char* text = archive_error_string(a);
  return text ? fallback + ": " + text : fallback;
}

}  // namespace

bool safe_entry_name(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
  bool any = false;
  // "a/../b" is refused although it stays inside, and "./" because it names nothing; "./a/b"
  // passes.
  for (const auto& part : parts_of(name)) {
    if (part == "..") return false;
    if (!part.empty() && part != ".") any = true;
  }
  return any;
}

bool link_stays_inside(const std::string& link, const std::string& target) {
  if (target.empty() || target[0] == '/') return false;
  std::vector<std::string> at;
  for (const auto& part : parts_of(link))
    if (!part.empty() && part != ".") at.push_back(part);
  if (at.empty()) return false;
  at.pop_back();  // the link's own name
  // Walks the target from the link's directory, where each ".." drops a level: for "lib/a",
  // "../bin/x" empties the list and then adds bin and x, while "../../x" finds it empty and is
  // refused.
  for (const auto& part : parts_of(target)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (at.empty()) return false;
      at.pop_back();
    } else {
      at.push_back(part);
    }
  }
  return true;
}

Status extract_archive(const std::string& archive_path, const std::string& dest) {
  std::error_code ec;
  // Refusing an existing directory also means that fail below removes nothing but what this call
  // unpacked.
  if (fs::exists(dest, ec)) return err("the version directory already exists");
  std::unique_ptr<archive, int (*)(archive*)> in(archive_read_new(), &archive_read_free);
  std::unique_ptr<archive, int (*)(archive*)> out(archive_write_disk_new(), &archive_write_free);
  if (!in || !out) return err("the archive library could not start");
  archive_read_support_format_tar(in.get());
  archive_read_support_filter_all(in.get());
  archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_NO_OVERWRITE);
  if (archive_read_open_filename(in.get(), archive_path.c_str(), 1 << 16) != ARCHIVE_OK)
    return err(message_of(in.get(), "cannot open the update archive"));
  fs::create_directories(dest, ec);
  if (ec) return err("cannot create " + dest + ": " + ec.message());

  auto fail = [&](std::string message) -> Status {
    std::error_code ignored;
    fs::remove_all(dest, ignored);
    return err(std::move(message));
  };
  std::uint64_t unpacked = 0;
  std::size_t entries = 0;
  // Absolute and free of "..", because libarchive's no-dotdot option checks the whole path it is
  // given, this prefix included.
  const fs::path root = fs::absolute(dest).lexically_normal();
  while (true) {
    archive_entry* entry = nullptr;
    int rc = archive_read_next_header(in.get(), &entry);
    if (rc == ARCHIVE_EOF) break;
    if (rc != ARCHIVE_OK) return fail(message_of(in.get(), "the update archive is damaged"));
    if (++entries > kMaxEntries) return fail("the update archive has too many entries");
    const char* raw = archive_entry_pathname(entry);
    std::string name = raw ? raw : "";
    if (!safe_entry_name(name)) return fail("the update archive has an unsafe entry: " + name);
    if (passes_through_link(root, name)) return fail("the update archive writes through a link: " + name);
    const char* hard = archive_entry_hardlink(entry);
    if (hard) {
      // A hard link names an earlier entry, which passed the same checks.
      if (!safe_entry_name(hard)) return fail("the update archive has a link out of its directory: " + name);
      // libarchive would look for a relative target from the working directory, so it gets the
      // full path under the root.
      archive_entry_set_hardlink(entry, (root / hard).c_str());
    }
    switch (hard ? AE_IFREG : archive_entry_filetype(entry)) {
      case AE_IFREG:
      case AE_IFDIR: break;
      case AE_IFLNK: {
        const char* target = archive_entry_symlink(entry);
        if (!target || !link_stays_inside(name, target))
          return fail("the update archive has a link out of its directory: " + name);
        break;
      }
      default: return fail("the update archive has an entry that is not a file: " + name);
    }
    if (archive_entry_size_is_set(entry)) {
      // The total is at most 4 GiB before this and one size is below 2^63, so the sum cannot wrap.
      unpacked += static_cast<std::uint64_t>(std::max<la_int64_t>(0, archive_entry_size(entry)));
      if (unpacked > kMaxUnpackedBytes) return fail("the update archive is too large");
    }
    // For example 04777 becomes 0755 and 0666 becomes 0644.
    archive_entry_set_perm(entry, archive_entry_perm(entry) & kKeptPermissions);
    archive_entry_set_pathname(entry, (root / name).c_str());
    if (archive_write_header(out.get(), entry) != ARCHIVE_OK)
      return fail(message_of(out.get(), "cannot unpack " + name));
    if (archive_entry_size(entry) > 0) {
      const void* block = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      while ((rc = archive_read_data_block(in.get(), &block, &size, &offset)) == ARCHIVE_OK) {
        if (archive_write_data_block(out.get(), block, size, offset) != ARCHIVE_OK)
          return fail(message_of(out.get(), "cannot unpack " + name));
      }
      // Here the end mark means the end of this entry's data, not of the archive.
      if (rc != ARCHIVE_EOF) return fail(message_of(in.get(), "the update archive is damaged"));
    }
    if (archive_write_finish_entry(out.get()) != ARCHIVE_OK)
      return fail(message_of(out.get(), "cannot unpack " + name));
  }
  if (archive_write_close(out.get()) != ARCHIVE_OK) return fail(message_of(out.get(), "cannot unpack the update"));
  if (entries == 0) return fail("the update archive is empty");
  // Comes after the close, when the tree is complete; a link that was fine when unpacked may lead
  // elsewhere through a later one.
  if (!links_resolve_inside(root)) return fail("the update archive has a link out of its directory");
  return ok();
}

}  // namespace rdz::framework::updater
