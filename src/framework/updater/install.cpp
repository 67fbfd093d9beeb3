/*
 * Finds the install root from a program path, reads and switches the current link, and puts new
 * versions in place. install_version unpacks into a hidden directory, checks the program, moves
 * any old directory of that version aside, renames the new one to its final name and switches the
 * link last. The temporary directories lie beside their final names, so each step is a rename
 * within one directory, and a failed step can be undone by renaming back.
 */
#include "framework/updater/install.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "framework/updater/extract.h"
#include "framework/updater/version.h"

namespace rdz::framework::updater {
namespace {

namespace fs = std::filesystem;

// Process id plus counter, such as 4711-1 and then 4711-2, so neither another process nor a second
// call picks the same name.
std::string unique_suffix() {
  static unsigned counter = 0;
  return std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

// Links are resolved first, so a program started through current yields its real version
// directory. From /opt/app/versions/1.2.0/bin/rarederuza the parents give 1.2.0, versions and
// /opt/app in turn, and each name is checked before the root is returned.
std::optional<std::string> installed_root(const std::string& exe) {
  std::error_code ec;
  auto program = fs::canonical(exe, ec);
  if (ec) return std::nullopt;
  auto version_dir = program.parent_path().parent_path();
  auto versions = version_dir.parent_path();
  auto root = versions.parent_path();
  if (program.parent_path().filename() != "bin" || versions.filename() != kVersionsDir) return std::nullopt;
  if (!parse_version(version_dir.filename().string())) return std::nullopt;
  if (!fs::is_regular_file(root / kLauncher, ec)) return std::nullopt;
  return root.string();
}

// Reads the link's text without following it, so versions/1.2.0 gives 1.2.0 even if that directory
// is gone.
std::optional<std::string> current_version(const std::string& root) {
  std::error_code ec;
  auto target = fs::read_symlink(fs::path(root) / kCurrentLink, ec);
  if (ec) return std::nullopt;
  return target.filename().string();
}

Status switch_current(const std::string& root, const std::string& version) {
  if (!parse_version(version)) return err("not a version: " + version);
  fs::path base(root);
  std::error_code ec;
  if (!fs::is_directory(base / kVersionsDir / version, ec)) return err("version " + version + " is not installed");
  // The link is made under a temporary name because create_symlink fails on a name that exists;
  // the rename then does the replacing.
  auto next = base / (std::string(kCurrentLink) + ".next-" + unique_suffix());
  // The target is relative to the root, so the link still holds after the whole root is moved.
  fs::create_symlink(fs::path(kVersionsDir) / version, next, ec);
  if (ec) return err("cannot link the new version: " + ec.message());
  // rename(2) replaces the old link in one step: a launcher started at any
  // moment sees either the old version or the new one.
  if (std::rename(next.c_str(), (base / kCurrentLink).c_str()) != 0) {
    fs::remove(next, ec);
    return err("cannot switch to the new version");
  }
  return ok();
}

Status install_version(const std::string& root, const std::string& version, const std::string& archive) {
  if (!parse_version(version)) return err("not a version: " + version);
  fs::path versions = fs::path(root) / kVersionsDir;
  std::error_code ec;
  fs::create_directories(versions, ec);
  if (ec) return err("cannot create " + versions.string() + ": " + ec.message());
  // The steps below would move this version's directory away while current points at it, so the
  // refusal comes before anything is unpacked.
  if (current_version(root) == version) return err("version " + version + " is already the current one");

  auto incoming = versions / (".incoming-" + unique_suffix());
  if (auto s = extract_archive(archive, incoming.string()); !s) return s;
  auto cleanup = [&](fs::path p) {
    std::error_code ignored;
    fs::remove_all(p, ignored);
  };
  auto program = incoming / kProgram;
  // symlink_status does not follow links, so a link in the program's place is refused even if it
  // leads to an executable.
  auto status = fs::symlink_status(program, ec);
  if (ec || !fs::is_regular_file(status) || ::access(program.c_str(), X_OK) != 0) {
    cleanup(incoming);
    return err("the update archive holds no program");
  }
  // A left-over directory of this version (an earlier attempt that never
  // became current) is replaced.
  auto target = versions / version;
  // Stays empty when there was nothing to replace; the failure paths use that to decide whether an
  // old directory must be put back.
  fs::path aside;
  if (fs::exists(fs::symlink_status(target, ec))) {
    aside = versions / (".replaced-" + unique_suffix());
    fs::rename(target, aside, ec);
    if (ec) {
      cleanup(incoming);
      return err("cannot replace " + target.string() + ": " + ec.message());
    }
  }
  fs::rename(incoming, target, ec);
  if (ec) {
    cleanup(incoming);
    if (!aside.empty()) fs::rename(aside, target, ec);
    return err("cannot place the new version: " + ec.message());
  }
  if (auto s = switch_current(root, version); !s) {
    // target now holds the new version and has to go first, since a directory cannot be renamed
    // over one that is not empty.
    cleanup(target);
    if (!aside.empty()) fs::rename(aside, target, ec);
    return s;
  }
  // The old copy is kept until the switch has succeeded, because until then it may have to be
  // restored.
  if (!aside.empty()) cleanup(aside);
  return ok();
}

std::string restart_target(const std::string& exe) {
  if (auto root = installed_root(exe)) return (fs::path(*root) / kLauncher).string();
  return exe;
}

}  // namespace rdz::framework::updater
