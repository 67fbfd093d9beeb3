/*
 * Checks the text form of the saved window places: what write_store prints, what read_store
 * accepts and what load_store_text makes of damaged input. read_store reports an error for text it
 * cannot take, while load_store_text gives an empty store instead and also prunes records with
 * unusable numbers. The last test covers an older form that holds only a corner and two distances.
 */
#include "overlay/layout_file.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace rdz::overlay;

// The records go in out of order to show that the output is sorted. A key that is the beginning of
// another comes first, so the plain "?|3024x1964" precedes its "#bar" and "#stack" forms. "last"
// is the key recorded last, and a record without a size leaves out width and height.
TEST(OverlayLayoutFile, WritesLastThenDisplaysInByteOrderWithWholeNumbersAsDoubles) {
  Store store;
  store.record("?|3024x1964#stack", std::nullopt, 1300, 291.5);
  store.record("Z|2560x1440", UserSize{400, 250}, 3660, 1186);
  store.record("?|3024x1964", UserSize{380, 190}, 1120, 788);
  store.record("?|3024x1964#bar", std::nullopt, -456, 34);
  // Upper-case sorts before lower-case, "#" before "|": plain byte order.
  store.record("a|1x1", std::nullopt, 0, 0);
  EXPECT_EQ(write_store(store),
            "{\n"
            "  \"last\": \"a|1x1\",\n"
            "  \"displays\": {\n"
            "    \"?|3024x1964\": {\n"
            "      \"x\": 1120.0,\n"
            "      \"y\": 788.0,\n"
            "      \"width\": 380.0,\n"
            "      \"height\": 190.0\n"
            "    },\n"
            "    \"?|3024x1964#bar\": {\n"
            "      \"x\": -456.0,\n"
            "      \"y\": 34.0\n"
            "    },\n"
            "    \"?|3024x1964#stack\": {\n"
            "      \"x\": 1300.0,\n"
            "      \"y\": 291.5\n"
            "    },\n"
            "    \"Z|2560x1440\": {\n"
            "      \"x\": 3660.0,\n"
            "      \"y\": 1186.0,\n"
            "      \"width\": 400.0,\n"
            "      \"height\": 250.0\n"
            "    },\n"
            "    \"a|1x1\": {\n"
            "      \"x\": 0.0,\n"
            "      \"y\": 0.0\n"
            "    }\n"
            "  }\n"
            "}");
}

// Without any record there is no "last" key at all, not a null one.
TEST(OverlayLayoutFile, AnEmptyStoreHasOnlyAnEmptyDisplays) {
  EXPECT_EQ(write_store(Store{}), "{\n  \"displays\": {}\n}");
}

// 0.1 has no exact binary form and 1e20 is far beyond the integers, so this holds only if numbers
// are written with enough digits to give back the same double.
TEST(OverlayLayoutFile, AWrittenStoreReadsBackTheSame) {
  Store store;
  store.record("DELL U2720Q|2560x1440", UserSize{120.25, 48}, 1512.5, -3);
  store.record("Ünïcode|1x1#bar", std::nullopt, 0.1, 1e20);
  auto read = read_store(write_store(store));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, store);
}

// Styles that record only a place pass no size. The place is replaced, {1, 2} by {3, 4}, while the
// 400 × 250 stays, and "last" moves with each call.
TEST(OverlayLayoutFile, RecordUpsertsAndKeepsAnEarlierSizeWhenGivenNone) {
  Store store;
  store.record("k", UserSize{400, 250}, 1, 2);
  store.record("k", std::nullopt, 3, 4);
  ASSERT_NE(store.find("k"), nullptr);
  EXPECT_EQ(*store.find("k"), (Saved{3, 4, 400, 250}));
  EXPECT_EQ(store.last, "k");
  store.record("k#bar", std::nullopt, 5, 6);
  EXPECT_EQ(store.last, "k#bar");
  EXPECT_EQ(store.displays.size(), 2u);
}

// For "last" and "width" a null counts the same as a missing key. A file without "displays" is an
// empty store.
TEST(OverlayLayoutFile, ReadingIgnoresUnknownKeysAndTakesDefaults) {
  auto read = read_store(R"({"version": 3, "last": null,
    "displays": {"A|1x1": {"x": 1, "y": 2, "width": null, "colour": "red"}}})");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_FALSE(read->last.has_value());
  EXPECT_EQ(*read->find("A|1x1"), (Saved{1, 2, std::nullopt, std::nullopt}));

  auto bare = read_store("{}");
  ASSERT_TRUE(bare.ok());
  EXPECT_EQ(*bare, Store{});
}

// The reader keeps no partial result: in the third row A is sound, but B lacks its y and both are
// lost. "displays" may be missing but not null. Loading turns each of these into an empty store.
TEST(OverlayLayoutFile, OneBadRecordMakesTheWholeFileUnreadable) {
  const char* unreadable[] = {
      R"({"displays": {"A": {"y": 2}}})",
      R"({"displays": {"A": {"x": "1", "y": 2}}})",
      R"({"displays": {"A": {"x": 1, "y": 2}, "B": {"x": 1}}})",
      R"({"displays": {"A": {"x": 1, "y": 2, "width": "wide"}}})",
      R"({"displays": {"A": [1, 2]}})",
      R"({"displays": [], "last": "A"})",
      R"({"displays": null})",
      R"({"last": 7, "displays": {}})",
      R"([])",
      R"({"displays": {}} {"displays": {}})",
      "",
      "{\"displays\": {\"A\": {\"x\": 1, \"y\": 2}}",
  };
  for (const char* text : unreadable) {
    EXPECT_FALSE(read_store(text).ok()) << text;
    EXPECT_EQ(load_store_text(text), Store{}) << text;
  }
}

// The record is JSON text, set into a whole file under the key "A".
struct PruneCase {
  const char* name;
  const char* record;
  bool kept;
};

// A size only has to be above zero: 1e-300 stays and 0 goes. Half a size is kept, and so is a
// negative position, which is normal on a display left of or above the primary one. Such records
// are readable, so they are dropped one by one.
TEST(OverlayLayoutFile, PruningAtLoadDropsRecordsWithUnusableNumbers) {
  const PruneCase cases[] = {
      {"x and y only", R"({"x": 1, "y": 2})", true},
      {"a whole size", R"({"x": 1, "y": 2, "width": 400, "height": 250})", true},
      {"half a size", R"({"x": 1, "y": 2, "width": 400})", true},
      {"zero width", R"({"x": 1, "y": 2, "width": 0, "height": 250})", false},
      {"negative height", R"({"x": 1, "y": 2, "width": 400, "height": -10})", false},
      {"tiny width", R"({"x": 1, "y": 2, "width": 1e-300, "height": 250})", true},
      {"negative position", R"({"x": -3000, "y": -20})", true},
  };
  for (const auto& c : cases) {
    // "last" names A in each row, so it has to go when A goes. B is sound and must survive, which
    // shows that only the bad record is dropped.
    std::string text = std::string(R"({"last": "A", "displays": {"A": )") + c.record + R"(, "B": {"x": 0, "y": 0}}})";
    Store store = load_store_text(text);
    EXPECT_EQ(store.find("A") != nullptr, c.kept) << c.name;
    EXPECT_NE(store.find("B"), nullptr) << c.name;
    EXPECT_EQ(store.last.has_value(), c.kept) << c.name << ": a last naming a pruned record is cleared";
  }
}

// The store is filled directly and prune is called by itself. "fine" is recorded last, so "last"
// still names a record that exists.
TEST(OverlayLayoutFile, PruningDropsNonFiniteNumbersAndNumbersTooLargeForADoubleAreUnreadable) {
  Store store;
  store.record("inf", UserSize{INFINITY, 250}, 1, 2);
  store.record("nan", std::nullopt, NAN, 2);
  store.record("fine", UserSize{400, 250}, 1, 2);
  prune(store);
  EXPECT_EQ(store.displays.size(), 1u);
  EXPECT_NE(store.find("fine"), nullptr);
  EXPECT_EQ(store.last, "fine");
  // The text form cannot carry them: a number beyond a double fails the file.
  EXPECT_FALSE(read_store(R"({"displays": {"A": {"x": 1e999, "y": 2}}})").ok());
}

// The stale name costs nothing else: record A is kept.
TEST(OverlayLayoutFile, ALastNamingNoRecordIsCleared) {
  Store store = load_store_text(R"({"last": "gone", "displays": {"A": {"x": 1, "y": 2}}})");
  EXPECT_FALSE(store.last.has_value());
  EXPECT_NE(store.find("A"), nullptr);
}

// Reading and usability are two steps. A wrong type, an unknown corner or a missing key fails the
// reading, and extra keys such as "screen" are ignored. A distance of -1 reads well but is not
// usable; 0 is.
TEST(OverlayLayoutFile, LegacyAnchorNeedsAllThreeKeysAndUsableDistances) {
  auto good = read_legacy(R"({"corner": "bottom-right", "dx": 20, "dy": 30, "screen": 1})");
  ASSERT_TRUE(good.ok()) << good.error();
  EXPECT_EQ(good->corner, Corner::bottom_right);
  EXPECT_EQ(good->dx, 20);
  EXPECT_EQ(good->dy, 30);
  EXPECT_TRUE(good->usable());

  for (const char* text :
       {R"({"corner": "bottom-right", "dx": 20})", R"({"corner": "middle", "dx": 1, "dy": 1})",
        R"({"corner": 3, "dx": 1, "dy": 1})", R"({"corner": "top-left", "dx": "1", "dy": 1})", "corner"})
    EXPECT_FALSE(read_legacy(text).ok()) << text;

  EXPECT_FALSE(read_legacy(R"({"corner": "top-left", "dx": -1, "dy": 0})")->usable());
  // Built by hand, since JSON has no way to write an infinite number.
  LegacyAnchor far{Corner::top_left, 0, INFINITY};
  EXPECT_FALSE(far.usable());
  EXPECT_TRUE(read_legacy(R"({"corner": "top-left", "dx": 0, "dy": 0})")->usable());
}

}  // namespace
