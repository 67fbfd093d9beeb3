// The layout file as the running overlay keeps it: saves, the delayed save,
// loading at set-up and the one-time move of the older position file.
#include <gtest/gtest.h>

#include "overlay/layout_store.h"
#include "overlay/panel.h"
#include "overlay_fixture.h"

namespace overlay_test {
namespace {

const char* kLaptopKey = "Built-in Retina Display|3024x1964";

class OverlayStore : public OverlayWorld {};

TEST_F(OverlayStore, SetUpLoadsThePrunedFileAndTheLastRecordsSize) {
  write_text(layout_file(), R"({"last": "Built-in Retina Display|3024x1964", "displays": {
    "Built-in Retina Display|3024x1964": {"x": 900, "y": 500, "width": 400, "height": 250},
    "Old|1x1": {"x": 1, "y": 1, "width": 0, "height": 10}}})");
  start();
  auto s = inner();
  EXPECT_EQ(s.user_size, (UserSize{400, 250}));
  EXPECT_TRUE(s.ignoring_cursor);
  EXPECT_EQ(s.layout_store.displays.size(), 1u);
  // Loading does not write the pruned store back.
  EXPECT_NE(read_file(layout_file()).find("Old|1x1"), std::string::npos);
}

TEST_F(OverlayStore, NoSizeIsRestoredWhenLastNamesAPrunedRecordOrTheFileIsBad) {
  write_text(layout_file(), R"({"last": "A", "displays": {"A": {"x": 1, "y": 2, "width": 400, "height": -10}}})");
  start();
  EXPECT_FALSE(inner().user_size.has_value());
  EXPECT_FALSE(inner().layout_store.last.has_value());

  write_text(layout_file(), R"({"last": "A", "displays": {"A": {"y": 2, "width": 400, "height": 250}}})");
  start();
  EXPECT_EQ(inner().layout_store, Store{});
  // The bad file stays until the next save overwrites it.
  EXPECT_NE(read_file(layout_file()).find("\"y\": 2"), std::string::npos);
}

TEST_F(OverlayStore, AnEmptyStoreIsSavedAsOnlyDisplays) {
  start();
  flush_store(*overlay);
  EXPECT_EQ(read_file(layout_file()), "{\n  \"displays\": {}\n}");
}

TEST_F(OverlayStore, SavesWithoutADataDirectoryAreDroppedSilently) {
  state = std::make_unique<OverlayState>();
  overlay =
      std::make_unique<Overlay>(*state, Host{platform, [this] { return window_owner.get(); }, events, std::nullopt});
  ASSERT_TRUE(setup(*overlay).ok());
  flush_store(*overlay);
  EXPECT_FALSE(std::filesystem::exists(layout_file()));
  EXPECT_TRUE(layout(380, 190).ok());
}

TEST_F(OverlayStore, ASaveIntoAMissingDirectoryCreatesIt) {
  dir = dir / "deeper" / "still";
  start();
  flush_store(*overlay);
  EXPECT_TRUE(std::filesystem::exists(layout_file()));
}

TEST_F(OverlayStore, AnOlderCopyNeverOverwritesANewerOne) {
  StoreWriter writer;
  Store newer, older;
  newer.record("A", std::nullopt, 500, 500);
  older.record("A", std::nullopt, 100, 100);
  auto path = layout_file().string();
  ASSERT_TRUE(writer.write(path, newer, 7).ok());
  ASSERT_TRUE(writer.write(path, older, 6).ok());
  EXPECT_EQ(read_file(path), write_store(newer));
  // The same generation lands: the migration saves without a new one.
  ASSERT_TRUE(writer.write(path, older, 7).ok());
  EXPECT_EQ(read_file(path), write_store(older));
  // Nothing but the file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(OverlayStore, TheDelayedSaveRunsOnce400msAfterTheLastRequest) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  ASSERT_TRUE(overlay_user_resize(*overlay, 400, 250).ok());
  platform.advance(milliseconds(399));
  EXPECT_FALSE(std::filesystem::exists(layout_file()));
  platform.advance(milliseconds(1));
  ASSERT_TRUE(std::filesystem::exists(layout_file()));
  EXPECT_EQ(layout_json()["displays"][kLaptopKey]["width"], 400.0);
}

TEST_F(OverlayStore, AnImmediateSaveCancelsAPendingDelayedSave) {
  start();
  ASSERT_TRUE(layout(380, 190).ok());
  ASSERT_TRUE(overlay_user_resize(*overlay, 400, 250).ok());
  platform.advance(milliseconds(100));
  ASSERT_TRUE(overlay_reset_position(*overlay).ok());
  std::string saved = read_file(layout_file());
  // Were the delayed save still to run, it would write this change.
  state->layout_store.record("late", std::nullopt, 1, 1);
  platform.advance(milliseconds(1000));
  EXPECT_EQ(read_file(layout_file()), saved);
}

struct MigrationCase {
  const char* name;
  const char* legacy;           // the older file's text
  bool with_records;            // an "overlay-layout.json" with a record exists
  std::optional<Place> placed;  // where the first desk layout puts the overlay, when migrated
};

TEST_F(OverlayStore, TheOlderPositionFileIsMovedAsideOnceAndUsedOnlyWhenUsable) {
  const MigrationCase cases[] = {
      {"usable", R"({"corner": "bottom-right", "dx": 20, "dy": 30})", false, Place{1112, 762}},
      {"top-left", R"({"corner": "top-left", "dx": 0, "dy": 0})", false, Place{0, 0}},
      {"negative distance", R"({"corner": "bottom-right", "dx": -1, "dy": 30})", false, std::nullopt},
      {"broken text", R"({"corner": "bottom-right", "dx": 20)", false, std::nullopt},
      {"unknown corner", R"({"corner": "centre", "dx": 20, "dy": 30})", false, std::nullopt},
      {"next to existing records", R"({"corner": "top-left", "dx": 20, "dy": 30})", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    write_text(dir / "overlay-position.json", c.legacy);
    if (c.with_records) write_text(layout_file(), R"({"displays": {"Elsewhere|1x1#bar": {"x": 5, "y": 6}}})");
    restart();
    auto reply = layout(380, 190);
    ASSERT_TRUE(reply.ok());
    EXPECT_FALSE(std::filesystem::exists(dir / "overlay-position.json"));
    EXPECT_EQ(read_file(dir / "overlay-position.migrated.json"), c.legacy);
    Rect at = window_rect();
    if (c.placed) {
      EXPECT_EQ((Place{at.x, at.y}), *c.placed);
      auto file = layout_json();
      EXPECT_EQ(file["last"], kLaptopKey);
      EXPECT_EQ(file["displays"][kLaptopKey], (nlohmann::json{{"x", c.placed->x}, {"y", c.placed->y}}));
      EXPECT_EQ(inner().layout_store.last, kLaptopKey);
    } else {
      EXPECT_EQ((Place{at.x, at.y}), (Place{1120, 788})) << "the desk default";
      EXPECT_EQ(inner().layout_store.find(kLaptopKey), nullptr);
    }
  }
}

TEST_F(OverlayStore, AMigratedPlaceIsFoundInDeskStyleOnlyAndTheMigrationRunsOnce) {
  write_text(dir / "overlay-position.json", R"({"corner": "top-left", "dx": 40, "dy": 50})");
  start();
  ASSERT_TRUE(layout(600, 60, true, "bar").ok());
  EXPECT_EQ(window_rect(), (Rect{456, 34, 600, 60})) << "bar takes its default place";
  // The record went in under the desk key anyway.
  EXPECT_EQ(*inner().layout_store.find(kLaptopKey), (Saved{40, 50, std::nullopt, std::nullopt}));
  // A second legacy file during the same run is left alone.
  write_text(dir / "overlay-position.json", R"({"corner": "top-left", "dx": 1, "dy": 1})");
  ASSERT_TRUE(layout(600, 60, true, "bar").ok());
  EXPECT_TRUE(std::filesystem::exists(dir / "overlay-position.json"));
}

TEST_F(OverlayStore, AMigrationAfterAnEarlierSaveStillLands) {
  write_text(dir / "overlay-position.json", R"({"corner": "top-left", "dx": 40, "dy": 50})");
  start();
  // Signing out before the first layout hides the overlay, which saves the
  // (empty) store; the migration then saves without a new save request.
  (void)set_shown(*overlay, false);
  ASSERT_EQ(read_file(layout_file()), "{\n  \"displays\": {}\n}");
  ASSERT_TRUE(layout(380, 190).ok());
  EXPECT_EQ(layout_json()["displays"][kLaptopKey], (nlohmann::json{{"x", 40.0}, {"y", 50.0}}));
  EXPECT_EQ(window_rect(), (Rect{40, 50, 380, 190}));
}

}  // namespace
}  // namespace overlay_test
