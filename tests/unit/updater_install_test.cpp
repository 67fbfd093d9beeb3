// Unpacking update archives and switching the installed version: a bad
// archive never leaves anything behind or outside, a good one becomes
// `current` while the previous version stays.
#include <gtest/gtest.h>

#include "framework/updater/extract.h"
#include "framework/updater/install.h"
#include "updater_fixture.h"

namespace {

using namespace rdz::framework::updater;
using updater_test::Entry;
using updater_test::make_archive;
using updater_test::program;
using updater_test::TempDir;
using updater_test::write_all;
namespace fs = std::filesystem;

// Feeds archives built by the fixture to the name checks, the unpacker and the version switch. The
// first tests call the checks and extract_archive directly, with a Scratch directory as the place
// to unpack. The later ones lay out an Installed tree, with a launcher and a current link, and
// pass it to install_version. They judge the result by the listing of versions, by current_version
// and by what the launcher prints. Each archive case gets a fresh Scratch or Installed, so one
// case cannot hide the leftovers of another.
TEST(UpdaterExtract, EntryNamesAndLinkTargets) {
  // The three names with .. are all refused, even a/.., which only leads back to the top
  // directory. Single dots and doubled slashes are fine as long as a real name remains:
  // ./bin/rarederuza passes, ./ does not.
  struct Name {
    const char* name;
    bool safe;
  } names[] = {{"bin/rarederuza", true},
               {"./bin/rarederuza", true},
               {"a//b", true},
               {"/etc/passwd", false},
               {"../x", false},
               {"a/../../x", false},
               {"a/..", false},
               {"", false},
               {".", false},
               {"./", false}};
  for (const auto& n : names) EXPECT_EQ(safe_entry_name(n.name), n.safe) << n.name;

  // A target counts from the directory that holds the link. a/b/c sits two levels deep, so ../../d
  // lands at the top and ../../../d is outside. For a/b with ./../c/../../x the depth runs 1, 0,
  // 1, 0, -1, so it leaves.
  struct Link {
    const char* link;
    const char* target;
    bool inside;
  } links[] = {{"lib/a.so", "a.so.1", true},
               {"lib/a.so", "../bin/x", true},
               {"lib/a.so", "../../x", false},
               {"a", "..", false},
               {"a", "/usr/lib/x", false},
               {"a/b/c", "../../d", true},
               {"a/b/c", "../../../d", false},
               {"a/b", "./../c/../../x", false},
               {"a", "", false}};
  for (const auto& l : links) EXPECT_EQ(link_stays_inside(l.link, l.target), l.inside) << l.link << " -> " << l.target;
}

struct Scratch {
  TempDir dir;
  fs::path archive() const { return dir.path / "update.tar.gz"; }
  // Two levels below dir, so that one .. ends in out and two end beside outside().
  fs::path dest() const { return dir.path / "out" / "v"; }
  fs::path outside() const { return dir.path / "outside"; }
};

TEST(UpdaterExtract, UnpacksFilesDirectoriesAndInsideLinks) {
  Scratch s;
  // No entry creates lib, so the unpacker has to make it for libx.so.1. The symlink target is
  // relative to the link's own directory, the hard link target to the top of the archive. Mode
  // 06777 asks for setuid, setgid and write access for everyone.
  write_all(s.archive(), make_archive({{"bin", Entry::dir, "", 0755},
                                       program("0.2.0"),
                                       {"lib/libx.so.1", Entry::file, "x", 06777},
                                       {"lib/libx.so", Entry::symlink, "libx.so.1"},
                                       {"lib/libx.copy", Entry::hardlink, "lib/libx.so.1"}}));
  auto unpacked = extract_archive(s.archive(), s.dest());
  ASSERT_TRUE(unpacked.ok()) << unpacked.error();
  EXPECT_EQ(updater_test::read_all(s.dest() / "bin/rarederuza"), "#!/bin/sh\necho 0.2.0\n");
  EXPECT_EQ(fs::read_symlink(s.dest() / "lib/libx.so"), "libx.so.1");
  EXPECT_EQ(updater_test::read_all(s.dest() / "lib/libx.copy"), "x");
  auto perms = fs::status(s.dest() / "lib/libx.so.1").permissions();
  // All three masked bits are set in 06777, so none left means that each was dropped. The other
  // bits are not checked here.
  EXPECT_EQ(perms & (fs::perms::set_uid | fs::perms::set_gid | fs::perms::others_write), fs::perms::none);
  EXPECT_EQ(::access((s.dest() / "bin/rarederuza").c_str(), X_OK), 0);
}

TEST(UpdaterExtract, RefusesEntriesThatLeaveTheDirectoryAndRemovesWhatItUnpacked) {
  struct Case {
    const char* name;
    // Every list starts with a good program, so an unpacker that works entry by entry has files to
    // remove when it refuses. In the chained case, e read as text goes from a/b/c/d up three
    // levels to a, which is inside. On disk d leads to x at the top, and three levels up from
    // there is two above the destination.
    std::vector<Entry> entries;
  } cases[] = {
      {"dot-dot path", {program("0.2.0"), {"../outside/evil", Entry::file, "x"}}},
      {"dot-dot inside a path", {program("0.2.0"), {"bin/../../outside/evil", Entry::file, "x"}}},
      {"absolute path", {program("0.2.0"), {"/tmp/rdz-evil", Entry::file, "x"}}},
      {"link out", {program("0.2.0"), {"lib", Entry::symlink, "../../outside"}}},
      {"absolute link", {program("0.2.0"), {"lib", Entry::symlink, "/tmp"}}},
      {"writing through an inside link",
       {program("0.2.0"), {"up", Entry::symlink, "bin"}, {"up/evil", Entry::file, "x"}}},
      {"chained links that add up to outside",
       {program("0.2.0"),
        {"a/b/c/d", Entry::symlink, "../../../x"},
        {"x", Entry::dir, "", 0755},
        {"a/b/c/e", Entry::symlink, "d/../../.."}}},
      {"hard link out", {program("0.2.0"), {"evil", Entry::hardlink, "../outside/secret"}}},
      {"named pipe", {program("0.2.0"), {"pipe", Entry::fifo, ""}}},
  };
  for (const auto& c : cases) {
    Scratch s;
    write_all(s.outside() / "secret", "keep");
    write_all(s.archive(), make_archive(c.entries));
    auto result = extract_archive(s.archive(), s.dest());
    EXPECT_FALSE(result) << c.name;
    EXPECT_FALSE(fs::exists(s.dest())) << c.name;
    EXPECT_FALSE(fs::exists(s.outside() / "evil")) << c.name;
    // A fixed path outside the temporary directory: a file left there by anything else fails every
    // case.
    EXPECT_FALSE(fs::exists("/tmp/rdz-evil")) << c.name;
    // Unchanged text shows that nothing was written through a link to this file.
    EXPECT_EQ(updater_test::read_all(s.outside() / "secret"), "keep") << c.name;
    // Seen from out/v, ../outside/evil is out/outside/evil, so this count is what catches it. It
    // also needs out to exist, since the iterator throws on a missing directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir.path / "out"), fs::directory_iterator()), 0) << c.name;
  }
}

TEST(UpdaterExtract, DamagedOrEmptyArchivesFail) {
  // Plain text, a well-formed archive without entries, and a real one cut after 40 bytes.
  for (const std::string& bytes :
       {std::string("not an archive at all"), make_archive({}), make_archive({program("0.2.0")}).substr(0, 40)}) {
    Scratch s;
    write_all(s.archive(), bytes);
    EXPECT_FALSE(extract_archive(s.archive(), s.dest()));
    EXPECT_FALSE(fs::exists(s.dest()));
  }
}

// An installed copy as `make install` lays it out.
struct Installed {
  TempDir dir;
  // The initializer reads dir, so dir must stay declared first.
  fs::path root = dir.path / "app";
  explicit Installed(const std::string& version) {
    write_all(root / "versions" / version / "bin/rarederuza", "#!/bin/sh\necho " + version + "\n");
    fs::permissions(root / "versions" / version / "bin/rarederuza", fs::perms::owner_all);
    // The script finds its own directory and starts the program through current, so moving that
    // link changes the version without touching the launcher.
    write_all(root / kLauncher, "#!/bin/sh\nexec \"$(dirname \"$0\")/current/bin/rarederuza\" \"$@\"\n");
    fs::permissions(root / kLauncher, fs::perms::owner_all);
    // The target is relative to root, for example versions/0.1.7.
    fs::create_symlink(fs::path("versions") / version, root / "current");
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root / "versions")) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare whole lists, which also exposes
    // any temporary directory left in versions.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string run_launcher() const {
    std::string cmd = "'" + (root / kLauncher).string() + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[64] = {0};
    // Takes one line of at most 63 characters, enough for a version number.
    std::string out = std::fgets(buf, sizeof buf, p) ? buf : "";
    ::pclose(p);
    return out;
  }
};

TEST(UpdaterInstall, TellsAnInstalledCopyFromABuildTree) {
  Installed copy("0.1.7");
  auto exe = (copy.root / "versions/0.1.7/bin/rarederuza").string();
  // Both sides are canonical because the temporary directory may itself be reached through a link.
  EXPECT_EQ(installed_root(exe), fs::canonical(copy.root).string());
  EXPECT_EQ(installed_root((copy.root / "current/bin/rarederuza").string()), fs::canonical(copy.root).string());
  // The program's own path names a fixed version; the launcher starts whichever is current.
  EXPECT_EQ(restart_target(exe), (fs::canonical(copy.root) / kLauncher).string());

  updater_test::write_all(copy.dir.path / "build/dev/rarederuza", "x");
  auto build_exe = (copy.dir.path / "build/dev/rarederuza").string();
  EXPECT_EQ(installed_root(build_exe), std::nullopt);
  EXPECT_EQ(restart_target(build_exe), build_exe);
  fs::remove(copy.root / kLauncher);
  EXPECT_EQ(installed_root(exe), std::nullopt);  // no launcher: not an installed copy
}

TEST(UpdaterInstall, AGoodArchiveBecomesCurrentAndTheOldVersionStays) {
  Installed copy("0.1.7");
  auto archive = copy.dir.path / "update.tar.gz";
  write_all(archive, make_archive({program("0.2.0")}));
  ASSERT_TRUE(install_version(copy.root, "0.2.0", archive));
  EXPECT_EQ(current_version(copy.root), "0.2.0");
  EXPECT_EQ(copy.entries(), (std::vector<std::string>{"0.1.7", "0.2.0"}));
  EXPECT_EQ(copy.run_launcher(), "0.2.0\n");
}

TEST(UpdaterInstall, ABadArchiveLeavesTheInstalledCopyAsItWas) {
  struct Case {
    const char* name;
    // The last three archives have no entry that unpacking must refuse. They fail because
    // bin/rarederuza has to be there, be a regular file and be executable.
    std::vector<Entry> entries;
  } cases[] = {
      {"escaping entry", {program("0.2.0"), {"../../evil", Entry::file, "x"}}},
      {"no program", {{"README", Entry::file, "hi"}}},
      {"program is a link", {{"bin/real", Entry::file, "x", 0755}, {"bin/rarederuza", Entry::symlink, "real"}}},
      {"program not executable", {{"bin/rarederuza", Entry::file, "x", 0644}}},
  };
  for (const auto& c : cases) {
    Installed copy("0.1.7");
    auto archive = copy.dir.path / "update.tar.gz";
    write_all(archive, make_archive(c.entries));
    EXPECT_FALSE(install_version(copy.root, "0.2.0", archive)) << c.name;
    EXPECT_EQ(current_version(copy.root), "0.1.7") << c.name;
    EXPECT_EQ(copy.entries(), (std::vector<std::string>{"0.1.7"})) << c.name;
    EXPECT_FALSE(fs::exists(copy.dir.path / "evil")) << c.name;
    EXPECT_EQ(copy.run_launcher(), "0.1.7\n") << c.name;
  }
}

TEST(UpdaterInstall, ALeftOverDirectoryOfTheSameVersionIsReplaced) {
  Installed copy("0.1.7");
  write_all(copy.root / "versions/0.2.0/stale", "old attempt");
  auto archive = copy.dir.path / "update.tar.gz";
  write_all(archive, make_archive({program("0.2.0")}));
  ASSERT_TRUE(install_version(copy.root, "0.2.0", archive));
  // An unpack on top of the old directory would have kept this file.
  EXPECT_FALSE(fs::exists(copy.root / "versions/0.2.0/stale"));
  EXPECT_EQ(copy.entries(), (std::vector<std::string>{"0.1.7", "0.2.0"}));
  EXPECT_FALSE(install_version(copy.root, "0.2.0", archive));  // already current: left alone
  EXPECT_EQ(copy.run_launcher(), "0.2.0\n");
}

}  // namespace
