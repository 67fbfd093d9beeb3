// Checking and installing updates over https from a local server whose
// certificate comes from a throwaway CA: every failure ends with nothing
// installed, a good update installs and the launcher starts the new version.
#include <gtest/gtest.h>

#include "framework/updater/install.h"
#include "framework/updater/updater.h"
#include "updater_fixture.h"

namespace {

using namespace rdz::framework::updater;
using namespace updater_test;
namespace fs = std::filesystem;

// Runs check_for_update and download_and_install against a local TLS server. Updates ties together
// the server, a signing key and an installed 0.1.7, and publishes a good 0.2.0 through
// manifest_for, which puts the signature into the manifest as Base64. A test changes a route or an
// option, checks, and hands the release it found to the download. The outcome is read from the
// returned result and from the disk, where expect_untouched, versions and launch show which
// version is installed and started.
std::string manifest_for(const std::string& version, const std::string& url, const std::string& signature,
                         const std::string& platform = "linux-x86_64") {
  nlohmann::json m = {{"version", version},
                      {"notes", "Faster rooms"},
                      {"pub_date", "2025-05-01T10:00:00Z"},
                      {"platforms", {{platform, {{"url", url}, {"signature", to_base64(signature)}}}}}};
  return m.dump();
}

struct Updates {
  TlsServer server;
  SigningKey key;
  TempDir dir;
  // Uses dir, so it has to be declared after it.
  fs::path root = dir.path / "app";
  std::string archive = make_archive({program("0.2.0"), {"share/notes.txt", Entry::file, std::string(300000, 'n')}});

  Updates() {
    write_all(root / "versions/0.1.7/bin/rarederuza", "#!/bin/sh\necho 0.1.7\n");
    fs::permissions(root / "versions/0.1.7/bin/rarederuza", fs::perms::owner_all);
    write_all(root / kLauncher, "#!/bin/sh\nexec \"$(dirname \"$0\")/current/bin/rarederuza\" \"$@\"\n");
    fs::permissions(root / kLauncher, fs::perms::owner_all);
    fs::create_symlink("versions/0.1.7", root / "current");
    server.route("/r-0.2.0.tar.gz", {200, archive});
    // The signature covers exactly the bytes served above. A test that swaps the archive without
    // publishing again therefore serves bytes the signature does not fit.
    publish("0.2.0", key.sign(archive));
  }
  // Takes the signature as plain text, since manifest_for encodes it. Tests call this again to put
  // another manifest in place of the first.
  void publish(const std::string& version, const std::string& signature, const std::string& path = "/r-0.2.0.tar.gz") {
    server.route("/latest.json", {200, manifest_for(version, server.url(path), signature)});
  }
  // Built anew on each call, so a test can change its copy without affecting the next one.
  UpdaterOptions options() const {
    UpdaterOptions o;
    o.endpoint = server.url("/latest.json");
    o.public_key = key.setting();
    // Has to agree with the version the constructor installed, because updates are compared with
    // this value and not with the current link.
    o.running_version = "0.1.7";
    o.install_root = root.string();
    // Without this CA the client would refuse the server's certificate and every request would
    // fail.
    o.fetch.ca_file = Certificates::get().ca.string();
    // Short limits, so that the case where the server stays silent ends in seconds.
    o.fetch.manifest_timeout = std::chrono::seconds(2);
    o.fetch.stall_timeout = std::chrono::seconds(2);
    return o;
  }
  std::vector<std::string> versions() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root / "versions")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Nothing but the old version, still current, and no download left over.
  void expect_untouched(const std::string& name) const {
    EXPECT_EQ(current_version(root.string()), "0.1.7") << name;
    EXPECT_EQ(versions(), (std::vector<std::string>{"0.1.7"})) << name;
    // Looks only at the entries directly in root. The search with rfind is tied to position 0, so
    // npos means the name does not begin with .download.
    for (const auto& e : fs::directory_iterator(root))
      EXPECT_EQ(e.path().filename().string().rfind(".download", 0), std::string::npos) << name;
  }
  // Runs the real script in a shell, so a broken current link shows up here even if the listing
  // looks right.
  std::string launch() const {
    FILE* p = ::popen(("'" + (root / kLauncher).string() + "'").c_str(), "r");
    char buf[64] = {0};
    std::string out = std::fgets(buf, sizeof buf, p) ? buf : "";
    ::pclose(p);
    return out;
  }
};

TEST(UpdaterCheck, OffersOnlyANewerVersionAndReportsServerFailures) {
  Updates u;
  // clang-format off
  struct Case {
    const char* name;
    // Only the manifest changes between cases. The archive address in it need not exist and "sig"
    // need not be a real signature, because a check stops at the manifest. The cut connection
    // carries a manifest that would be offered if it arrived whole, so the failure comes from the
    // cut.
    Route manifest;
    // offered is a result holding a release, none is a successful result holding nothing, and
    // failed is an error.
    enum { offered, none, failed } outcome;
    const char* error = "";
  } cases[] = {
      {"newer", {200, manifest_for("0.2.0", "https://u/a.tar.gz", "sig")}, Case::offered},
      {"equal", {200, manifest_for("0.1.7", "https://u/a.tar.gz", "sig")}, Case::none},
      {"older", {200, manifest_for("0.1.6", "https://u/a.tar.gz", "sig")}, Case::none},
      {"no content", {204, ""}, Case::none},
      {"not found", {404, "missing"}, Case::failed, "answered 404"},
      {"server error", {500, "oops"}, Case::failed, "answered 500"},
      {"malformed JSON", {200, "{\"version\": \"0.2"}, Case::failed, "not a JSON object"},
      {"no entry for this platform",
       {200, manifest_for("0.2.0", "https://u/a.tar.gz", "sig", "darwin-aarch64")}, Case::failed, "no entry"},
      {"redirect to plain http", {302, "", {"Location: http://127.0.0.1:" + std::to_string(u.server.port()) + "/x"}},
       Case::failed, ""},
      {"cut connection", {200, manifest_for("0.2.0", "https://u/a.tar.gz", "sig"), {}, true}, Case::failed, ""},
      {"no answer", {200, "", {}, false, true}, Case::failed, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The server is shared by all cases, so each one overwrites the route of the case before.
    u.server.route("/latest.json", c.manifest);
    auto found = check_for_update(u.options());
    switch (c.outcome) {
      case Case::offered:
        // The first test asks whether the check succeeded, the second whether it found a release.
        // ASSERT leaves the whole test, which keeps the next line from reading a missing value.
        ASSERT_TRUE(found && *found) << c.name << ": " << (found ? "none" : found.error());
        EXPECT_EQ((*found)->version, "0.2.0");
        break;
      case Case::none:
        ASSERT_TRUE(found) << c.name << ": " << found.error();
        EXPECT_FALSE(*found) << c.name;
        break;
      case Case::failed:
        ASSERT_FALSE(found) << c.name;
        EXPECT_NE(found.error().find(c.error), std::string::npos) << c.name << ": " << found.error();
        break;
    }
  }
  // Once is enough after the loop: anything a check wrote would still be there.
  u.expect_untouched("checks");
}

TEST(UpdaterCheck, FollowsHttpsRedirectsAndTrustsOnlyItsCertificateAuthority) {
  Updates u;
  // The redirect stays on https and the same server, and ends at the good manifest published by
  // the constructor.
  u.server.route("/moved.json", {301, "", {"Location: " + u.server.url("/latest.json")}});
  auto options = u.options();
  options.endpoint = u.server.url("/moved.json");
  auto found = check_for_update(options);
  ASSERT_TRUE(found && *found);

  options.fetch.ca_file = "/etc/ssl/certs/ca-certificates.crt";  // the system's store knows nothing of the test CA
  EXPECT_FALSE(check_for_update(options));
  // Plain http uses no certificate, so this refusal has other grounds than the CA file still set
  // above.
  options.endpoint = "http://127.0.0.1:" + std::to_string(u.server.port()) + "/latest.json";
  EXPECT_FALSE(check_for_update(options));
}

TEST(UpdaterInstall, AGoodUpdateInstallsWithProgressAndTheLauncherStartsIt) {
  Updates u;
  auto found = check_for_update(u.options());
  ASSERT_TRUE(found && *found);
  std::optional<std::uint64_t> length;
  std::uint64_t received = 0;
  int starts = 0;
  DownloadEvents events{[&](std::optional<std::uint64_t> l) { ++starts, length = l; },
                        [&](std::size_t chunk) { received += chunk; }};
  // The outer star opens the optional inside the result.
  auto done = download_and_install(u.options(), **found, events);
  ASSERT_TRUE(done.ok()) << done.error();
  EXPECT_EQ(starts, 1);
  // An optional without a value equals no number, so this also demands that the length was
  // reported.
  EXPECT_EQ(length, u.archive.size());
  // Each call gives the size of one piece, not a running total.
  EXPECT_EQ(received, u.archive.size());
  EXPECT_EQ(current_version(u.root.string()), "0.2.0");
  EXPECT_EQ(u.versions(), (std::vector<std::string>{"0.1.7", "0.2.0"}));
  // The restart runs the launcher of the installed copy, which now starts 0.2.0.
  auto exe = (u.root / "versions/0.1.7/bin/rarederuza").string();
  // The path still names 0.1.7, as it does for the process that ran the update.
  EXPECT_EQ(restart_target(exe), (fs::canonical(u.root) / kLauncher).string());
  EXPECT_EQ(u.launch(), "0.2.0\n");
}

TEST(UpdaterInstall, EveryBadDownloadEndsWithNothingInstalled) {
  // clang-format off
  struct Case {
    const char* name;
    // Runs on a complete, working setup, so each case spoils just one thing.
    std::function<void(Updates&)> arrange;
    const char* error;
  } cases[] = {
      {"one tampered byte",
       [](Updates& u) {
         auto bad = u.archive;
         // Flips one bit and keeps the size, which leaves the signature as the only way to notice.
         bad[bad.size() / 2] ^= 1;
         u.server.route("/r-0.2.0.tar.gz", {200, bad});
       },
       "does not match"},
      {"another key's signature", [](Updates& u) { u.publish("0.2.0", SigningKey().sign(u.archive)); }, "another key"},
      {"cut connection", [](Updates& u) { u.server.route("/r-0.2.0.tar.gz", {200, u.archive, {}, true}); }, ""},
      {"archive missing", [](Updates& u) { u.server.route("/r-0.2.0.tar.gz", {404, "gone"}); }, "answered 404"},
      {"archive escapes with ../",
       [](Updates& u) {
         auto evil = make_archive({program("0.2.0"), {"../../evil", Entry::file, "x"}});
         u.server.route("/evil.tar.gz", {200, evil});
         // Signed with the right key on purpose: the archive passes the signature check and has to
         // be stopped while unpacking.
         u.publish("0.2.0", u.key.sign(evil), "/evil.tar.gz");
       },
       "unsafe entry"},
      {"archive address redirects to http",
       [](Updates& u) {
         u.server.route("/r-0.2.0.tar.gz",
                        {302, "", {"Location: http://127.0.0.1:" + std::to_string(u.server.port()) + "/a"}});
       },
       ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    Updates u;
    c.arrange(u);
    auto found = check_for_update(u.options());
    // The manifest is good in every case, so the failure belongs to the download or the install.
    ASSERT_TRUE(found && *found) << c.name;
    auto done = download_and_install(u.options(), **found, {});
    ASSERT_FALSE(done) << c.name;
    EXPECT_NE(done.error().find(c.error), std::string::npos) << c.name << ": " << done.error();
    u.expect_untouched(c.name);
    EXPECT_FALSE(fs::exists(u.dir.path / "evil")) << c.name;
    EXPECT_EQ(u.launch(), "0.1.7\n") << c.name;
  }
}

TEST(UpdaterInstall, ABuildTreeChecksButDoesNotInstall) {
  Updates u;
  auto options = u.options();
  // No install root stands for a program started from a build tree.
  options.install_root.reset();
  auto found = check_for_update(options);
  ASSERT_TRUE(found && *found);
  auto done = download_and_install(options, **found, {});
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), kNeedsInstalledCopy);
  // The list holds the check's own request only, so the refusal comes before any request for the
  // archive.
  EXPECT_EQ(u.server.requests(), (std::vector<std::string>{"/latest.json"}));  // nothing downloaded
}

}  // namespace
