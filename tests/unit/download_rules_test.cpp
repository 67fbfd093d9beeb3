/*
 * Checks the rules for saving a page's download: which blob addresses qualify, what file name is
 * kept and which path is free. The rules are plain functions, so no app or disk is needed; the set
 * named taken plays the files that exist.
 */
#include "platform/download_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace rdz::platform {
namespace {

TEST(DownloadRules, OnlyBlobsOfTheAppsOwnOrigin) {
  EXPECT_TRUE(is_own_blob("rdz://app", "blob:rdz://app/5f1c2d3e-aaaa"));
  EXPECT_FALSE(is_own_blob("rdz://app", "blob:rdz://app/"));
  EXPECT_FALSE(is_own_blob("rdz://app", "blob:https://example.com/5f1c"));
  EXPECT_FALSE(is_own_blob("rdz://app", "blob:rdz://apple/5f1c"));
  EXPECT_FALSE(is_own_blob("rdz://app", "rdz://app/index.html"));
  // With no origin, blob:/x would match as blob: plus nothing plus a slash, so an empty origin has
  // to be refused outright.
  EXPECT_FALSE(is_own_blob("", "blob:/x"));
}

TEST(DownloadRules, KeepsOnlyTheBaseNameOfTheSuggestion) {
  struct Case {
    const char* suggested;
    const char* name;
  };
  for (const Case& c : {Case{"rarederuza-cowork.ics", "rarederuza-cowork.ics"}, Case{"../x.ics", "x.ics"},
                        Case{"/etc/passwd", "passwd"}, Case{"..\\..\\y.ics", "y.ics"}, Case{"", "download"},
                        Case{".", "download"}, Case{"..", "download"}, Case{"a/..", "download"},
                        Case{".hidden", ".hidden"}}) {
    EXPECT_EQ(download_file_name(c.suggested), c.name) << c.suggested;
  }
}

TEST(DownloadRules, NeverOverwritesAFile) {
  std::set<std::string> taken;
  auto exists = [&](const std::string& p) { return taken.count(p) > 0; };
  EXPECT_EQ(unused_download_path("/d", "a.ics", exists), "/d/a.ics");
  taken = {"/d/a.ics", "/d/a (1).ics"};
  // The number goes before the extension and counts up past names in use: a.ics and a (1).ics are
  // taken, so 2 is next. A leading dot starts no extension, as .hidden shows below.
  EXPECT_EQ(unused_download_path("/d", "a.ics", exists), "/d/a (2).ics");
  taken = {"/d/notes"};
  EXPECT_EQ(unused_download_path("/d", "notes", exists), "/d/notes (1)");
  taken = {"/d/.hidden"};
  EXPECT_EQ(unused_download_path("/d", ".hidden", exists), "/d/.hidden (1)");
  EXPECT_EQ(download_folder("", "/home/gil"), "/home/gil");
  EXPECT_EQ(download_folder("/home/gil/Downloads", "/home/gil"), "/home/gil/Downloads");
}

}  // namespace
}  // namespace rdz::platform
