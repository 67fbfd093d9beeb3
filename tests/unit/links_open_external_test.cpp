/*
 * Checks the rule that decides which addresses may be handed to the desktop's opener, and the way
 * the opener is then started. `allow_list` turns settings into a list of exact addresses plus one
 * backend origin, `allowed` tests an address against it, and `open_external` calls the launcher
 * only after that test passes. The rule is covered with tables, the order of check and launch with
 * a recording launcher, and the real process start with a stub script in a temporary directory.
 */
#include "links/open_external.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace rdz::links;
using namespace std::chrono_literals;
using rdz::framework::Settings;

// The base for most tests here, which copy it and change one field so that a different result can
// only come from that field.
Settings release_settings() {
  Settings s;
  s.build_env = "release";
  s.backend_url = "https://proj.backend.example";
  s.legal_url = "https://maker.example/";
  s.download_url = "https://maker.example/download";
  s.support_email = "help@maker.example";
  return s;
}

// Differs from the release settings only in the build environment and in a plain http backend on
// the loopback address.
Settings development_settings() {
  Settings s = release_settings();
  s.build_env = "development";
  s.backend_url = "http://127.0.0.1:54321";
  return s;
}

TEST(LinksAllowList, IsBuiltFromTheSettings) {
  auto list = allow_list(release_settings());
  // The two legal pages are formed by appending to `legal_url`, which ends in a slash, and the
  // support address gains a "mailto:" prefix. The vectors are compared in order.
  EXPECT_EQ(list.exact, (std::vector<std::string>{"https://maker.example/terms", "https://maker.example/privacy",
                                                  "https://maker.example/download", "mailto:help@maker.example"}));
  EXPECT_EQ(list.origin, "https://proj.backend.example");

  auto upper = release_settings();
  // The origin keeps only scheme, host and port: the path "/rest/v1" is dropped and the host is
  // lowered, so later comparisons can ignore the case of the host.
  upper.backend_url = "https://Proj.Backend.Example/rest/v1";
  EXPECT_EQ(allow_list(upper).origin, "https://proj.backend.example");

  EXPECT_EQ(allow_list(development_settings()).origin, "http://127.0.0.1:54321");

  // Plain http is only ever the local backend, and never in a release build.
  auto http_release = development_settings();
  http_release.build_env = "release";
  EXPECT_EQ(allow_list(http_release).origin, "");
  auto http_elsewhere = development_settings();
  // A development build alone is not enough: the http host must be the local one too, or the
  // origin is left empty.
  http_elsewhere.backend_url = "http://backend.example";
  EXPECT_EQ(allow_list(http_elsewhere).origin, "");
  auto with_user = release_settings();
  with_user.backend_url = "https://me@proj.backend.example";
  EXPECT_EQ(allow_list(with_user).origin, "");

  // Unset fields must add no entries, not even fragments such as a bare "mailto:" or "terms".
  Settings empty;
  EXPECT_TRUE(allow_list(empty).exact.empty());
  EXPECT_EQ(allow_list(empty).origin, "");
}

TEST(LinksAllowList, ReleaseBuild) {
  const auto list = allow_list(release_settings());
  // Exact entries match byte for byte, so an added slash, a query or a capital letter refuses
  // them. The origin admits any path, query or fragment, but the scheme must be lower case and
  // nothing may stand between the host and the next "/", "?" or "#". The row with a NUL byte gives
  // its length, 30, because a plain literal would end at the 29th character and test an ordinary
  // allowed address.
  const std::pair<std::string, bool> cases[] = {
      // exact entries, byte for byte
      {"https://maker.example/terms", true},
      {"https://maker.example/privacy", true},
      {"https://maker.example/download", true},
      {"mailto:help@maker.example", true},
      {"https://maker.example/terms/", false},
      {"https://maker.example/terms?x=1", false},
      {"https://Maker.example/terms", false},
      {"https://maker.example/", false},
      {"mailto:someone@maker.example", false},
      {"MAILTO:help@maker.example", false},
      {"mailto:help@maker.example?subject=x", false},
      // the backend's own origin
      {"https://proj.backend.example", true},
      {"https://proj.backend.example/", true},
      {"https://proj.backend.example/auth/v1/authorize?provider=google&redirect_to=http%3A%2F%2F127.0.0.1%3A47821%2F"
       "callback%3Fqm_state%3Dab",
       true},
      {"https://PROJ.Backend.EXAMPLE/path", true},
      {"https://proj.backend.example?x", true},
      {"https://proj.backend.example#x", true},
      {"https://proj.backend.example/caf\xC3\xA9", true},
      {"HTTPS://proj.backend.example/", false},
      {"http://proj.backend.example/", false},
      // ports and user information
      {"https://proj.backend.example:443/", false},
      {"https://proj.backend.example:8443/", false},
      {"https://proj.backend.example:/", false},
      {"https://user@proj.backend.example/", false},
      {"https://user:pw@proj.backend.example/", false},
      {"https://proj.backend.example@evil.example/", false},
      {"https://proj.backend.example\\@evil.example/", false},
      // other hosts, including others under the backend's shared domain
      {"https://other.backend.example/", false},
      {"https://backend.example/", false},
      {"https://x.proj.backend.example/", false},
      {"https://.proj.backend.example/", false},
      {"https://evilproj.backend.example/", false},
      {"https://proj.backend.example.evil.example/", false},
      {"https://proj.backend.example./", false},
      {"https://evil.example/", false},
      {"https://", false},
      {"https:///proj.backend.example", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"", false},
      // bytes that are never literal in an address, anywhere
      {"https://proj.backend.example/a b", false},
      {"https://proj.backend.example/a|b", false},
      {"https://proj.backend.example/a\"b", false},
      {"https://proj.backend.example/<b>", false},
      {"https://proj.backend.example/a^b", false},
      {"https://proj.backend.example/a`b", false},
      {"https://proj.backend.example/a\\b", false},
      {"https://proj.backend.example/\x7F", false},
      {"https://proj.backend.example/\t", false},
      {"https://proj.backend.example/\n", false},
      {"https://proj.backend.example/\r", false},
      {std::string("https://proj.backend.example/\0", 30), false},
      {"https://proj.backend.example\x01/", false},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(allowed(url, list), expected) << url;
}

TEST(LinksAllowList, DevelopmentBuildAdmitsTheLocalBackendOnly) {
  const auto list = allow_list(development_settings());
  // The port belongs to the origin, so 54322 or no port at all is refused, and "localhost" does
  // not stand in for 127.0.0.1. The exact entries do not depend on the build environment.
  const std::pair<std::string, bool> cases[] = {
      {"http://127.0.0.1:54321/auth/v1/authorize?provider=google", true},
      {"http://127.0.0.1:54321", true},
      {"http://127.0.0.1:54322/", false},
      {"http://127.0.0.1/", false},
      {"https://127.0.0.1:54321/", false},
      {"http://localhost:54321/", false},
      {"http://user@127.0.0.1:54321/", false},
      {"https://proj.backend.example/", false},
      {"https://maker.example/terms", true},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(allowed(url, list), expected) << url;
}

// Stands in for the process launcher, so that tests can see what would have been started and can
// make the start fail.
struct RecordingLauncher : Launcher {
  rdz::Status start(const std::string& program, const std::vector<std::string>& args) override {
    // The call is recorded before the failure is returned, so a failed attempt still counts as an
    // attempt.
    calls.push_back({program, args});
    if (fail) return rdz::err("no such program");
    return rdz::ok();
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> calls;
  bool fail = false;
};

TEST(LinksOpenExternal, StartsTheOpenerOnlyForAllowedAddresses) {
  const auto list = allow_list(release_settings());
  RecordingLauncher launcher;
  auto refused = open_external("https://evil.example/", list, launcher);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "That link cannot be opened.");
  // The empty list shows that the address was refused before the launcher was reached.
  EXPECT_TRUE(launcher.calls.empty());

  EXPECT_TRUE(open_external("https://proj.backend.example/x", list, launcher).ok());
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0].first, "xdg-open");
  EXPECT_EQ(launcher.calls[0].second, std::vector<std::string>{"https://proj.backend.example/x"});

  // The launcher's own text, "no such program", must not reach the user; the fixed sentence
  // replaces it.
  launcher.fail = true;
  auto failed = open_external("https://maker.example/terms", list, launcher);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "Could not open your browser.");
}

TEST(LinksOpenExternal, BuildSettingsRefuseForeignAddressesWithoutStartingAnything) {
  // This overload takes neither list nor launcher and supplies its own, so the test can observe
  // only the refusal.
  auto refused = open_external("https://evil.example/");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "That link cannot be opened.");
}

// Processes whose parent is this test, zombies included.
int child_processes() {
  int count = 0;
  DIR* proc = ::opendir("/proc");
  while (auto* entry = ::readdir(proc)) {
    std::string name = entry->d_name;
    // Processes appear in /proc under purely numeric names; everything else there is skipped.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat("/proc/" + name + "/stat");
    std::string line;
    std::getline(stat, line);
    // The line reads "pid (name) state parent", and the name may itself hold spaces and brackets.
    // Searching for the last bracket copes with that: from "42 (a) b) S 7" the rest is "S 7",
    // giving parent 7. A process that ended after the directory was read yields an empty line and
    // is skipped below.
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    int ppid;
    rest >> state >> ppid;
    if (ppid == ::getpid()) ++count;
  }
  ::closedir(proc);
  return count;
}

// Gives each test a fresh directory with a stub `xdg-open` that writes down its arguments, so real
// processes are started but no browser.
class LinksProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/rdz-links-XXXXXX";
    dir = ::mkdtemp(pattern);
    out = dir / "args";
    std::ofstream stub(dir / "xdg-open");
    // The stub writes the argument count, then one argument per line, into a temporary file and
    // renames it at the end. The rename makes the result appear complete in one step, so a test
    // that waits for the file cannot read half of it.
    stub << "#!/bin/sh\n"
         << "out='" << out.string() << "'\n"
         << "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
         << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
         << "mv \"$out.tmp\" \"$out\"\n";
    // Closed before use, both to flush the script and because Linux refuses to execute a file that
    // is still open for writing.
    stub.close();
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string recorded() {
    // The opener runs on its own, so its result is polled for, up to 400 times 5 ms, about two
    // seconds. After that the text is empty and the caller's comparison fails.
    for (int i = 0; i < 400 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(5ms);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir;
  std::filesystem::path out;
};

TEST_F(LinksProcess, OpenerGetsTheAddressAsItsOnlyArgumentAndIsReaped) {
  const auto list = allow_list(release_settings());
  ProcessLauncher launcher(dir.string());
  // Shell syntax in an allowed address stays inert text.
  const std::string url = "https://proj.backend.example/a?b=1&c=$(touch${IFS}pwned);d='e'";
  // The `${IFS}` form would give a shell its space without a literal one, which the allow list
  // would refuse. The address therefore really reaches the launcher, as this assertion confirms.
  ASSERT_TRUE(allowed(url, list));
  ASSERT_TRUE(open_external(url, list, launcher).ok());
  // The leading 1 is the argument count, so the address was not split at the ampersand, the
  // semicolon or the quotes.
  EXPECT_EQ(recorded(), "1\n" + url + "\n");
  // Had a shell run the command, the file would be in its working directory, so both the stub's
  // directory and the test's own are checked.
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));

  // Nothing is left behind once the opener has finished, not even a zombie.
  int children = -1;
  // Exit and reaping happen after the stub's file appears, so the count is polled until it reaches
  // zero or about two seconds have passed.
  for (int i = 0; i < 400 && (children = child_processes()) != 0; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(children, 0);
}

TEST_F(LinksProcess, MissingOpenerIsReportedAsNoBrowser) {
  // With the stub gone, the directory given to the launcher holds no opener. The failed start has
  // to come back as an error of `open_external`, not be lost in a child process.
  std::filesystem::remove(dir / "xdg-open");
  ProcessLauncher launcher(dir.string());
  auto result = open_external("https://maker.example/terms", allow_list(release_settings()), launcher);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Could not open your browser.");
}

}  // namespace
