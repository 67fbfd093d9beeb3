// Version order, manifest reading and signature checks: the rules that
// decide whether an update is offered and trusted.
#include <gtest/gtest.h>

#include "framework/updater/manifest.h"
#include "framework/updater/minisign.h"
#include "framework/updater/version.h"
#include "updater_fixture.h"

namespace {

using namespace rdz::framework::updater;
using updater_test::SigningKey;
using updater_test::TempDir;
using updater_test::write_all;

// Tests the rules behind an update without a network: is_newer for version order, parse_manifest
// for the manifest, and verify for signatures, which chains parse_public_key, parse_signature and
// verify_file. Most tests walk a table with one input per row and, for refusals, a piece of the
// expected message. SigningKey supplies keys and signatures on the spot. The last test runs the
// release script and feeds its key, manifest and signature to the same functions, so a format
// change on one side only makes it fail.
TEST(UpdaterVersion, OnlyAStrictlyNewerVersionIsOffered) {
  // Build metadata does not count, so 0.1.7+build.5 equals 0.1.7. Pre-release parts compare one by
  // one: beta.10 beats beta.2 because 10 is greater than 2, and beta.1 beats beta because it has
  // one part more. An unreadable version on either side gives false.
  struct Case {
    const char* candidate;
    const char* running;
    bool newer;
  } cases[] = {
      {"0.1.8", "0.1.7", true},
      {"0.2.0", "0.1.9", true},
      {"1.0.0", "0.99.99", true},
      {"0.1.10", "0.1.9", true},  // numeric, not text order
      {"0.1.7", "0.1.7", false},  // equal: nothing to install
      {"0.1.6", "0.1.7", false},  // older: no downgrade
      {"0.1.7+build.5", "0.1.7", false},
      {"0.1.8-beta.1", "0.1.7", true},
      {"0.1.8-beta.1", "0.1.8", false},  // a pre-release comes before its release
      {"0.1.8", "0.1.8-beta.1", true},
      {"0.1.8-beta.10", "0.1.8-beta.2", true},
      {"0.1.8-beta", "0.1.8-alpha", true},
      {"0.1.8-beta.1", "0.1.8-beta", true},
      {"0.1.8-1", "0.1.8-alpha", false},  // numeric identifiers sort first
      {"v0.1.8", "0.1.7", false},         // malformed candidates are never offered
      {"0.1", "0.1.7", false},
      {"0.01.8", "0.1.7", false},
      {"0.1.8.1", "0.1.7", false},
      {"../../0.1.8", "0.1.7", false},
      {"0.1.8-", "0.1.7", false},
      {"", "0.1.7", false},
      {"0.1.8", "garbage", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_newer(c.candidate, c.running), c.newer) << c.candidate << " vs " << c.running;
}

// Both arguments are raw JSON, so a string needs its own quotes: "\"latest\"" gives a string, "2"
// a number.
std::string manifest(const std::string& platforms, const std::string& version = "\"0.2.0\"") {
  return "{\"version\": " + version + ", \"notes\": \"Faster rooms\", \"pub_date\": \"2025-05-01T10:00:00Z\", " +
         "\"platforms\": " + platforms + "}";
}

TEST(UpdaterManifest, ReadsTheEntryForThisPlatform) {
  SigningKey key;
  std::string sig = key.sign("archive");
  auto m = manifest(
      R"({"darwin-aarch64": {"url": "https://x/a", "signature": "s"}, "linux-x86_64": {"url": "https://updates.example/r-0.2.0.tar.gz", "signature": ")" +
      updater_test::to_base64(sig) + "\"}}");
  auto release = parse_manifest(m);
  ASSERT_TRUE(release) << release.error();
  EXPECT_EQ(release->version, "0.2.0");
  EXPECT_EQ(release->notes, "Faster rooms");
  EXPECT_EQ(release->pub_date, "2025-05-01T10:00:00Z");
  EXPECT_EQ(release->url, "https://updates.example/r-0.2.0.tar.gz");
  EXPECT_EQ(release->signature, sig);  // Base64 in the manifest, the signature file's text here
}

TEST(UpdaterManifest, RefusesManifestsItCannotTrustOrUse) {
  // A usable entry, so that the rows built on it can fail only because of their version.
  const std::string entry = R"({"linux-x86_64": {"url": "https://u/a.tar.gz", "signature": "c2ln"}})";
  struct Case {
    const char* name;
    std::string text;
    // Only part of the message is compared, enough to tell one refusal from another.
    const char* error;
  } cases[] = {
      {"not JSON", "{\"version\": ", "not a JSON object"},
      {"an array", "[1, 2]", "not a JSON object"},
      {"no version", "{\"platforms\": " + entry + "}", "no valid version"},
      {"version as a number", manifest(entry, "2"), "no valid version"},
      {"unparsable version", manifest(entry, "\"latest\""), "no valid version"},
      {"no platforms", "{\"version\": \"0.2.0\"}", "lists no platforms"},
      {"other platforms only", manifest(R"({"windows-x86_64": {"url": "https://u/a", "signature": "s"}})"),
       "no entry for linux-x86_64"},
      {"plain http archive", manifest(R"({"linux-x86_64": {"url": "http://u/a.tar.gz", "signature": "s"}})"),
       "not https"},
      {"no signature", manifest(R"({"linux-x86_64": {"url": "https://u/a.tar.gz"}})"), "no signature"},
  };
  for (const auto& c : cases) {
    auto release = parse_manifest(c.text);
    // Stops before error() is read from a result that holds a release.
    ASSERT_FALSE(release) << c.name;
    EXPECT_NE(release.error().find(c.error), std::string::npos) << c.name << ": " << release.error();
  }
}

struct Signed {
  TempDir dir;
  std::string path;
  // The path is computed from dir, so dir must stay declared before it. Keep the object alive
  // while the path is in use.
  explicit Signed(const std::string& data) : path((dir.path / "update.tar.gz").string()) { write_all(path, data); }
};

// Stops at the first step that fails and passes its message on, so the text a test expects also
// tells how far the check got.
rdz::Status verify(const std::string& path, const std::string& key_setting, const std::string& signature) {
  auto key = parse_public_key(key_setting);
  if (!key) return rdz::err(key.error());
  auto sig = parse_signature(signature);
  if (!sig) return rdz::err(sig.error());
  return verify_file(path, *key, *sig);
}

TEST(UpdaterSignature, TheKeySettingIsTheBase64OfTheKeyFile) {
  SigningKey key;
  // Base64 writes 3 bytes as 4 characters, so 152 characters stand for 112 to 114 bytes of key
  // file.
  EXPECT_EQ(key.setting().size(), 152u);
  auto from_setting = parse_public_key(key.setting());
  auto from_file = parse_public_key(key.key_file());
  ASSERT_TRUE(from_setting && from_file);
  // The setting and the plain key file are both accepted and must give the same key and the same
  // id.
  EXPECT_EQ(from_setting->key, from_file->key);
  EXPECT_EQ(from_setting->id, from_file->id);
  EXPECT_FALSE(parse_public_key(""));
  EXPECT_FALSE(parse_public_key("bm90IGEga2V5"));
}

TEST(UpdaterSignature, AcceptsOnlyTheUntouchedFileSignedWithTheConfiguredKey) {
  const std::string data(100000, 'z');
  SigningKey key, other;
  Signed file(data);

  EXPECT_TRUE(verify(file.path, key.setting(), key.sign(data)));
  // The signature is accepted as plain text and also wrapped in Base64, the form a manifest
  // carries.
  EXPECT_TRUE(verify(file.path, key.setting(), updater_test::to_base64(key.sign(data))));

  struct Case {
    const char* name;
    // The contents to write, not a path. The changed file has 49999 + 1 + 50000 bytes, the
    // original length, so a size check alone would not notice. The cut one is a byte shorter.
    std::string file;
    std::string signature;
    const char* error;
  } cases[] = {
      {"one byte changed", std::string(49999, 'z') + "y" + std::string(50000, 'z'), key.sign(data), "does not match"},
      {"one byte cut", std::string(99999, 'z'), key.sign(data), "does not match"},
      {"another key's signature", data, other.sign(data), "another key"},
      {"legacy whole-file signature", data, key.sign(data, "timestamp:1", "Ed"), "unsupported algorithm"},
      {"not a signature", data, "hello", "not a signature file"},
  };
  for (const auto& c : cases) {
    Signed f(c.file);
    auto s = verify(f.path, key.setting(), c.signature);
    ASSERT_FALSE(s) << c.name;
    EXPECT_NE(s.error().find(c.error), std::string::npos) << c.name << ": " << s.error();
  }
}

TEST(UpdaterSignature, ABorrowedKeyIdOrAnEditedTrustedCommentFails) {
  const std::string data = "archive bytes";
  SigningKey key, forger;
  // With equal ids the forged signature is no longer turned away as another key's. It has to fail
  // on the signature itself, which is why the message below is "does not match".
  std::memcpy(forger.id, key.id, sizeof key.id);  // same id, different key
  Signed file(data);
  auto forged = verify(file.path, key.setting(), forger.sign(data));
  ASSERT_FALSE(forged);
  EXPECT_NE(forged.error().find("does not match"), std::string::npos);

  auto good = key.sign(data, "timestamp:1700000000\tfile:r-0.2.0.tar.gz");
  auto edited = good;
  // Swaps five characters for five, so the layout stays intact. The file and its own signature
  // still fit; what fails is the second signature, which in minisign also covers the trusted
  // comment.
  edited.replace(edited.find("0.2.0"), 5, "9.9.9");
  auto s = verify(file.path, key.setting(), edited);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("trusted comment"), std::string::npos) << s.error();
}

}  // namespace

namespace {

// Gives back the output only if the command exits with 0, so callers can treat an empty string as
// failure.
std::string run(const std::string& command) {
  FILE* p = ::popen(command.c_str(), "r");
  std::string out;
  // Longer lines arrive in several pieces and are joined again.
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  return ::pclose(p) == 0 ? out : std::string();
}

TEST(UpdaterReleaseSign, TheReleaseHelpersManifestAndSignatureAreAccepted) {
  // The release script needs node, so machines without it skip the test instead of failing it.
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  TempDir dir;
  const std::string script = std::string(RDZ_SOURCE_DIR) + "/scripts/release-sign";
  // keygen has to run first: it writes this file and sign reads it.
  const auto secret = (dir.path / "key.pem").string();
  auto setting = run("'" + script + "' keygen --secret '" + secret + "'");
  ASSERT_FALSE(setting.empty());
  while (!setting.empty() && setting.back() == '\n') setting.pop_back();
  // The trailing newlines are removed above, so this counts the setting alone.
  EXPECT_EQ(setting.size(), 152u);

  const auto archive = dir.path / "r-0.2.0.tar.gz";
  write_all(archive, updater_test::make_archive({updater_test::program("0.2.0")}));
  const auto manifest = dir.path / "latest.json";
  // The added echo runs only if signing succeeds, which gives run something to return even when
  // the script prints nothing.
  ASSERT_FALSE(run("'" + script + "' sign --secret '" + secret + "' --archive '" + archive.string() +
                   "' --version 0.2.0 --url https://updates.example/r-0.2.0.tar.gz --out '" + manifest.string() +
                   "' && echo done")
                   .empty());
  auto release = parse_manifest(updater_test::read_all(manifest));
  ASSERT_TRUE(release) << release.error();
  EXPECT_EQ(release->version, "0.2.0");
  // Must pass before the archive is changed; otherwise the refusal at the end would prove nothing.
  EXPECT_TRUE(verify(archive.string(), setting, release->signature).ok());
  write_all(archive, "changed");
  // Same path, key and signature as before, so the new contents are the only reason to fail.
  EXPECT_FALSE(verify(archive.string(), setting, release->signature));
}

}  // namespace
