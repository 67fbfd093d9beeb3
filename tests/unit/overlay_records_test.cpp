/*
 * Checks how the overlay's styles, corners, replies and hit rectangles convert to and from text
 * and JSON. The tests call free functions on literal input and share no state, so they can run in
 * any order. An unknown style falls back to a default, while a bad corner or rectangle is reported
 * as a failure that the caller must handle.
 */
#include "overlay/records.h"

#include <gtest/gtest.h>

#include "overlay/displays.h"

namespace {

using namespace rdz::overlay;
using nlohmann::json;

// Matching is exact, so case and surrounding spaces count, and a miss is not an error: it gives
// desk, as does a missing value.
TEST(OverlayRecords, OnlyExactlyBarAndStackAreNotDesk) {
  EXPECT_EQ(parse_style("bar"), OverlayStyle::bar);
  EXPECT_EQ(parse_style("stack"), OverlayStyle::stack);
  for (const char* text : {"Bar", " bar", "Stack", "stack ", "", "desk", "bars"})
    EXPECT_EQ(parse_style(std::string(text)), OverlayStyle::desk) << '"' << text << '"';
  EXPECT_EQ(parse_style(std::nullopt), OverlayStyle::desk);
}

TEST(OverlayRecords, StyleKeys) {
  EXPECT_EQ(style_key("?|3024x1964", OverlayStyle::desk), "?|3024x1964");
  EXPECT_EQ(style_key("?|3024x1964", OverlayStyle::bar), "?|3024x1964#bar");
  EXPECT_EQ(style_key("?|3024x1964", OverlayStyle::stack), "?|3024x1964#stack");
}

// The numeric values of Corner must keep this order, because an index converts to a corner and the
// parsed corner is cast back to the index.
TEST(OverlayRecords, CornersByIndexAndText) {
  const char* texts[] = {"top-left", "top-right", "bottom-left", "bottom-right"};
  for (unsigned i = 0; i < 4; ++i) {
    EXPECT_EQ(corner_text(corner_by_index(i)), texts[i]);
    auto parsed = parse_corner(texts[i]);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(static_cast<unsigned>(*parsed), i);
  }
  EXPECT_FALSE(parse_corner("Bottom-Right").ok());
  EXPECT_FALSE(parse_corner("bottom").ok());
}

// The rectangle's centre decides. At 656, 391 with size 200 by 200 it is 756, 491, exactly the
// middle of 1512 by 982, and the tie goes right and down.
TEST(OverlayRecords, CornerOfARectangleCountsTheMiddleLineAsBottomRight) {
  Frame f{0, 0, 1512, 982};
  EXPECT_EQ(corner_of({656, 391, 200, 200}, f), Corner::bottom_right) << "centred exactly";
  EXPECT_EQ(corner_of({655.5, 390.5, 200, 200}, f), Corner::top_left);
  EXPECT_EQ(corner_of({1120, 34, 380, 190}, f), Corner::top_right);
  EXPECT_EQ(corner_of({12, 788, 380, 190}, f), Corner::bottom_left);
  // On a display that does not start at 0 the middle is its own.
  EXPECT_EQ(corner_of({1600, 100, 100, 100}, Frame{1512, 0, 4072, 1440}), Corner::top_left);
}

// Width before height is not alphabetical, so the reply needs a JSON object that keeps insertion
// order; nlohmann's default type would sort height first.
TEST(OverlayRecords, RepliesAreWrittenCompactlyInTheirKeyOrder) {
  EXPECT_EQ(to_json(CornerReply{Corner::bottom_right}).dump(), R"({"corner":"bottom-right"})");
  EXPECT_EQ(to_json(UserSize{380, 190}).dump(), R"({"width":380.0,"height":190.0})");
  EXPECT_EQ(to_json(UserSize{120.5, 48}).dump(), R"({"width":120.5,"height":48.0})");
}

TEST(OverlayRecords, HitRectsComeAsObjectsOrFourNumberArrays) {
  auto as_array = read_hit_rects(json::parse("[[10, 20, 30, 40]]"));
  auto as_object = read_hit_rects(json::parse(R"([{"x": 10, "y": 20, "w": 30, "h": 40, "id": 7}])"));
  ASSERT_TRUE(as_array.ok());
  ASSERT_TRUE(as_object.ok());
  EXPECT_EQ(*as_array, *as_object);
  EXPECT_EQ(as_array->at(0), (HitRect{10, 20, 30, 40}));

  // One list may mix both forms, and the keys of an object may come in any order.
  auto mixed = read_hit_rects(json::parse(R"([[-5, 0.25, 1e3, 2], {"h": 4, "w": 3, "y": 2, "x": 1}])"));
  ASSERT_TRUE(mixed.ok());
  EXPECT_EQ(*mixed, (std::vector<HitRect>{{-5, 0.25, 1000, 2}, {1, 2, 3, 4}}));

  auto none = read_hit_rects(json::array());
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
}

TEST(OverlayRecords, OneBadRectFailsTheWholeList) {
  const char* bad[] = {
      "[[10, 20, 30]]",
      "[[10, 20, 30, 40, 50]]",
      "[[1, 2, 3, 4], [10, 20, 30]]",
      R"([{"x": 1, "y": 2, "w": 3}])",
      R"([{"x": "1", "y": 2, "w": 3, "h": 4}])",
      R"([{"x": null, "y": 2, "w": 3, "h": 4}])",
      "[[1, 2, 3, true]]",
      "[[1, 2, 3, [4]]]",
      "[7]",
      R"(["1,2,3,4"])",
      R"({"x": 1, "y": 2, "w": 3, "h": 4})",
      "null",
  };
  for (const char* text : bad) EXPECT_FALSE(read_hit_rects(json::parse(text)).ok()) << text;
  // The error gives the zero-based index of the failing entry: two good rectangles come first, so
  // the empty object is rects[2].
  auto failed = read_hit_rects(json::parse("[[1, 2, 3, 4], [1, 2, 3, 4], {}]"));
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().find("rects[2]"), std::string::npos) << failed.error();
}

// Duplicates must be looked for in the raw text, since a parsed nlohmann object holds a key only
// once. The same key in sibling objects is no duplicate.
TEST(OverlayRecords, AKeyGivenTwiceFailsTheList) {
  EXPECT_FALSE(read_hit_rects_text(R"([{"x": 1, "x": 2, "y": 2, "w": 3, "h": 4}])").ok());
  EXPECT_TRUE(read_hit_rects_text(R"([{"x": 1, "y": 2, "w": 3, "h": 4}, {"x": 1, "y": 2, "w": 3, "h": 4}])").ok());
  EXPECT_TRUE(has_duplicate_keys(R"({"rects": [], "rects": []})"));
  EXPECT_TRUE(has_duplicate_keys(R"({"a": {"b": 1, "c": {"d": 1, "d": 2}}})"));
  EXPECT_FALSE(has_duplicate_keys(R"({"a": {"x": 1}, "b": {"x": 1}})"));
  EXPECT_FALSE(has_duplicate_keys("not json"));
}

}  // namespace
