#pragma once
// The installed layout that updates act on:
//   <root>/versions/<version>/bin/rarederuza   one directory per version
//   <root>/current -> versions/<version>       the version the launcher starts
//   <root>/rarederuza                          the launcher (.desktop runs it)
// An update adds a version directory and switches `current` in one rename;
// the previous version stays on disk.

#include <optional>
#include <string>

#include "base/result.h"

namespace rdz::framework::updater {

inline constexpr const char* kVersionsDir = "versions";
inline constexpr const char* kCurrentLink = "current";
inline constexpr const char* kLauncher = "rarederuza";
inline constexpr const char* kProgram = "bin/rarederuza";

// The install root when exe (the running program's path) is the program of
// an installed version whose root has a launcher; nullopt for a build tree.
std::optional<std::string> installed_root(const std::string& exe);

// The version `current` points at, or nullopt.
std::optional<std::string> current_version(const std::string& root);

// Points `current` at versions/<version> atomically.
Status switch_current(const std::string& root, const std::string& version);

// Unpacks a verified archive as versions/<version> (which must hold the
// program) and switches to it. Any failure leaves `current` as it was and no
// new version directory behind.
Status install_version(const std::string& root, const std::string& version, const std::string& archive);

// What a restart starts: the launcher of an installed copy (which runs
// whatever `current` now is), else this same program file.
std::string restart_target(const std::string& exe);

}  // namespace rdz::framework::updater
