/*
 * Checks the plain data behind a tray icon: menu entries turned into numbered nodes with
 * properties, the list of changed items, and pixels reordered for the bus. The functions take
 * values and return values, so the tests need neither a bus nor a desktop. The menu tests share
 * kMenu, whose three entries get the ids 1 to 3 under a root with id 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gtk/sni_model.h"

namespace {

namespace sni = rdz::platform::gtk::sni;
using sni::Entry;
using sni::Property;

const std::vector<Entry> kMenu = {
    {"Open Rarederuza", true},
    {"Check for Updates\xE2\x80\xA6", true},
    {"Quit", true},
};

std::string label(const sni::Node& node) {
  for (const auto& p : node.properties)
    if (p.name == "label") return std::get<std::string>(p.value);
  // Tells a missing label apart from an empty one.
  return "<none>";
}

TEST(SniMenu, TheRootHoldsTheItemsInOrderNumberedFromOne) {
  // A depth of -1 asks for the whole tree, and an empty name list for every property.
  auto root = sni::layout(kMenu, sni::kRootId, -1, {});
  ASSERT_TRUE(root);
  EXPECT_EQ(root->id, 0);
  EXPECT_EQ(root->properties, (std::vector<Property>{{"children-display", std::string("submenu")}}));
  ASSERT_EQ(root->children.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto& child = root->children[std::size_t(i)];
    // Id 0 belongs to the root, so an item's id is its index plus one.
    EXPECT_EQ(child.id, i + 1);
    EXPECT_EQ(child.properties, (std::vector<Property>{{"type", std::string("standard")},
                                                       {"label", kMenu[std::size_t(i)].title},
                                                       {"enabled", true},
                                                       {"visible", true}}));
    EXPECT_TRUE(child.children.empty());
  }
}

TEST(SniMenu, LayoutFollowsParentDepthAndPropertyNames) {
  // Depth 0 is the parent alone; an item's own layout has no children.
  auto alone = sni::layout(kMenu, sni::kRootId, 0, {});
  ASSERT_TRUE(alone);
  EXPECT_TRUE(alone->children.empty());
  auto one = sni::layout(kMenu, 1, -1, {});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->id, 1);
  EXPECT_EQ(label(*one), "Open Rarederuza");
  EXPECT_TRUE(one->children.empty());

  auto named = sni::layout(kMenu, sni::kRootId, 1, {"label"});
  ASSERT_TRUE(named);
  // The name filter holds at every level. The root has no label, so its list becomes empty, while
  // the children are still there with their labels.
  EXPECT_TRUE(named->properties.empty());
  ASSERT_EQ(named->children.size(), 3u);
  EXPECT_EQ(named->children[2].properties, (std::vector<Property>{{"label", std::string("Quit")}}));

  // Valid ids run from 0 to 3, so 4 is the first one past the end. An unknown id gives no layout
  // rather than an empty one.
  for (int missing : {-1, 4, 99}) EXPECT_FALSE(sni::layout(kMenu, missing, -1, {})) << missing;
}

TEST(SniMenu, LabelsShowUnderscoresAsThemselves) {
  struct Case {
    const char* title;
    const char* label;
  } cases[] = {{"Quit", "Quit"}, {"a_b", "a__b"}, {"__", "____"}, {"", ""}};
  // A menu host reads a single underscore as the mark of an access key, so each one is doubled:
  // a_b becomes a__b.
  for (const auto& c : cases) EXPECT_EQ(sni::label_of(c.title), c.label) << c.title;
}

TEST(SniMenu, ChangedItemsCarryTheirNewLabelAndEnabledState) {
  auto retitled = kMenu;
  retitled[1].title = "Restart to Update";
  auto changed = sni::changed_items(kMenu, retitled);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].id, 2);
  // Label and enabled go out together even if just one of them changed, while type and visible are
  // left out. Index 1 in the list is id 2.
  EXPECT_EQ(changed[0].properties,
            (std::vector<Property>{{"label", std::string("Restart to Update")}, {"enabled", true}}));

  auto disabled = kMenu;
  disabled[2].enabled = false;
  changed = sni::changed_items(kMenu, disabled);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].id, 3);
  EXPECT_EQ(changed[0].properties, (std::vector<Property>{{"label", std::string("Quit")}, {"enabled", false}}));

  EXPECT_TRUE(sni::changed_items(kMenu, kMenu).empty());
}

TEST(SniPixmap, PixelsBecomeArgbInNetworkByteOrder) {
  // Two pixels: opaque red-ish and half-transparent blue-ish, as R, G, B, A.
  rdz::platform::Image image{2, 1, {0x11, 0x22, 0x33, 0xff, 0x44, 0x55, 0x66, 0x80}};
  auto plain = sni::argb32_network_order(image, std::nullopt);
  ASSERT_TRUE(plain);
  // Alpha moves to the front of each pixel: 11 22 33 ff becomes ff 11 22 33.
  EXPECT_EQ(*plain, (std::vector<std::uint8_t>{0xff, 0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66}));

  // A template keeps each pixel's alpha and takes the tint, unpremultiplied.
  auto tinted = sni::argb32_network_order(image, sni::Rgb{0xaa, 0xbb, 0xcc});
  ASSERT_TRUE(tinted);
  // The second pixel keeps its alpha of 80 and gets the full aa bb cc, not values scaled down to
  // half.
  EXPECT_EQ(*tinted, (std::vector<std::uint8_t>{0xff, 0xaa, 0xbb, 0xcc, 0x80, 0xaa, 0xbb, 0xcc}));
}

TEST(SniPixmap, MalformedImagesAreRefused) {
  const rdz::platform::Image cases[] = {
      {0, 0, {}},
      {2, 2, std::vector<std::uint8_t>(12)},  // one pixel short
      {-1, 1, std::vector<std::uint8_t>(4)},
  };
  // Four bytes are needed per pixel, so 2 by 2 takes 16 and 12 are refused. An empty image is
  // refused although its zero bytes fit its size, and so is a negative width.
  for (const auto& image : cases) EXPECT_FALSE(sni::argb32_network_order(image, std::nullopt)) << image.width;
}

}  // namespace
