/*
 * Checks the path from a request to a page response: finding a stored file, unpacking it, choosing
 * what to serve and adding type and policy headers. The lookup is exact, and the fallbacks sit one
 * level above it in resolve_path, which PageServer's answers reflect. Unpacked bodies are compared
 * with the fixture files on disk, so the built-in table and that directory must be kept in step.
 */
#include "framework/page_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rdz::framework {
const StoredTable& fixture_files();
}

namespace {

using namespace rdz::framework;

// The path must begin with a slash. Binary mode keeps the bytes unchanged for the comparison, and
// a file that cannot be opened gives an empty string.
std::string read_fixture(const std::string& relative) {
  std::ifstream in(std::string(RDZ_TEST_FIXTURES) + "/dist" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StoredFiles, EveryFixtureFileIsFoundByExactPathAndRoundTrips) {
  const auto& table = fixture_files();
  ASSERT_EQ(table.file_count, 6u);
  for (std::size_t i = 0; i < table.file_count; ++i) {
    const auto& file = table.files[i];
    const StoredFile* found = find_stored(table, file.path);
    // Compares addresses: the lookup returns the table's own entry, and two entries with the same
    // path would make this fail for one of them.
    ASSERT_EQ(found, &file) << file.path;
    auto body = decompress(*found);
    ASSERT_TRUE(body.ok()) << body.error();
    EXPECT_EQ(*body, read_fixture(std::string(file.path))) << file.path;
  }
}

// The lookup itself is case-sensitive, needs the leading slash and does not turn "/" into a page.
TEST(StoredFiles, MissesAndNearMissesFindNothing) {
  const auto& table = fixture_files();
  for (const char* path : {"", "/", "/index.htm", "/index.html/", "/assets/MainWindow-abcd1234.JS",
                           "assets/MainWindow-abcd1234.js", "/nothing"})
    EXPECT_EQ(find_stored(table, path), nullptr) << path;
}

// An exact match is served as it is; otherwise ".html" or "/index.html" may complete the path,
// with or without a trailing slash. Whatever is still not found gets the main page, even a missing
// script, so routes known only to the page keep working.
TEST(PageServer, ResolvesInTheFixedOrderAndFallsBackToThePage) {
  const auto& table = fixture_files();
  struct Case {
    const char* request;
    const char* served;
  } cases[] = {
      {"/assets/MainWindow-abcd1234.js", "/assets/MainWindow-abcd1234.js"},
      {"/about", "/about.html"},
      {"/guide", "/guide/index.html"},
      {"/guide/", "/guide/index.html"},
      {"/", "/index.html"},
      {"/rooms/42/chat", "/index.html"},
      {"/assets/gone-00000000.js", "/index.html"},
  };
  for (const auto& c : cases) {
    const StoredFile* file = resolve_path(table, c.request);
    ASSERT_NE(file, nullptr) << c.request;
    EXPECT_EQ(file->path, c.served) << c.request;
  }
}

TEST(PageServer, ThePageCarriesThePolicyAndNothingElseDoes) {
  PageServer server(fixture_files(), "default-src 'self'", "/index.html");
  // An unknown path with a query still answers 200 with the main page, and the policy header comes
  // along because it depends on the file served, not on the path asked for.
  auto page = server.serve("/somewhere/unknown?x=1");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.content_type, "text/html; charset=utf-8");
  ASSERT_EQ(page.headers.size(), 1u);
  EXPECT_EQ(page.headers[0].first, "Content-Security-Policy");
  EXPECT_EQ(page.headers[0].second, "default-src 'self'");
  EXPECT_EQ(page.body, read_fixture("/index.html"));

  auto script = server.serve("/assets/MainWindow-abcd1234.js");
  EXPECT_EQ(script.content_type, "text/javascript; charset=utf-8");
  EXPECT_TRUE(script.headers.empty());
  EXPECT_EQ(script.body, read_fixture("/assets/MainWindow-abcd1234.js"));

  auto picture = server.serve("/assets/desk-12345678.png");
  EXPECT_EQ(picture.content_type, "image/png");
  EXPECT_TRUE(picture.headers.empty());
}

// The type follows from the path's text alone, so these files need not exist. Only a dot in the
// last segment counts: "/a.d/b" has no extension and gets the generic binary type.
TEST(PageServer, ContentTypesByExtension) {
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {
      {"/a.html", "text/html; charset=utf-8"},
      {"/a.js", "text/javascript; charset=utf-8"},
      {"/a.css", "text/css; charset=utf-8"},
      {"/a.png", "image/png"},
      {"/a.jpg", "image/jpeg"},
      {"/a.webp", "image/webp"},
      {"/a.ttf", "font/ttf"},
      {"/a.woff", "font/woff"},
      {"/a.woff2", "font/woff2"},
      {"/a.d/b", "application/octet-stream"},
      {"/noext", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.path), c.type) << c.path;
}

}  // namespace
