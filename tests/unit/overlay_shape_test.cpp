// The overlay's and the panel's window shapes on a screen without a
// compositing manager, on the fake platform.
#include <gtest/gtest.h>

#include "overlay/shape.h"
#include "overlay_fixture.h"
#include "tray/panel_shape.h"
#include "tray_fixture.h"

namespace overlay_test {
namespace {

using platform::Rect;

class OverlayShape : public OverlayWorld {};

TEST_F(OverlayShape, ComposedTheWholeWindowIsThereUncomposedOnlyTheDeclaredRectangles) {
  start();
  ASSERT_TRUE(layout(380, 190, true, std::nullopt, {{0, 0, 50, 50}, {60, 10, 20, 30}}).ok());
  EXPECT_FALSE(window->bounding_shape.has_value()) << "a compositing manager shows the desktop through";

  platform.set_composited(false);
  EXPECT_EQ(window->bounding_shape, (std::vector<Rect>{{0, 0, 50, 50}, {60, 10, 20, 30}}));
  // Each new layout brings its own rectangles; the window keeps its size.
  ASSERT_TRUE(layout(400, 220, true, std::nullopt, {{8, 8, 236, 334}}).ok());
  EXPECT_EQ(window->bounding_shape, (std::vector<Rect>{{8, 8, 236, 334}}));
  EXPECT_EQ(window_rect().w, 400);
  EXPECT_EQ(window_rect().h, 220);

  platform.set_composited(true);
  EXPECT_FALSE(window->bounding_shape.has_value());
}

TEST_F(OverlayShape, AnUncomposedScreenAtStartShapesTheWindowBeforeItIsShown) {
  platform.set_composited(false);
  start();
  ASSERT_TRUE(window->bounding_shape.has_value());
  EXPECT_TRUE(window->bounding_shape->empty()) << "nothing is drawn before the first layout";
  window->fail("set_bounding_shape", "BadMatch");
  auto refused = layout(380, 190);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "BadMatch");
}

}  // namespace
}  // namespace overlay_test

namespace {

using rdz::platform::Rect;

double area(const std::vector<Rect>& rects) {
  double total = 0;
  for (const auto& r : rects) total += r.width * r.height;
  return total;
}

bool covers(const std::vector<Rect>& rects, double x, double y) {
  for (const auto& r : rects)
    if (r.contains({x, y})) return true;
  return false;
}

TEST(PanelShape, RoundedRectanglesCoverTheCardAndNotItsCorners) {
  struct Case {
    const char* name;
    Rect box;
    double radius;
  };
  const Case cases[] = {
      {"the panel's card", {6, 6, 288, 408}, 14},
      {"square corners", {0, 0, 10, 20}, 0},
      {"a radius larger than half the box", {0, 0, 20, 10}, 30},
      {"a fractional radius", {2, 3, 40, 40}, 7.6},
  };
  for (const auto& c : cases) {
    auto rects = rdz::tray::rounded_rect(c.box, c.radius);
    double r = std::min(std::floor(c.radius), std::floor(std::min(c.box.width, c.box.height) / 2));
    // Nothing overlaps and nothing leaves the box: the rows add up to no more than the box.
    for (const auto& rect : rects) {
      EXPECT_GE(rect.x, c.box.x) << c.name;
      EXPECT_LE(rect.x + rect.width, c.box.x + c.box.width) << c.name;
    }
    EXPECT_LE(area(rects), c.box.width * c.box.height) << c.name;
    // The middle of every side is in; a corner point is out exactly when the corner is rounded.
    EXPECT_TRUE(covers(rects, c.box.x + c.box.width / 2, c.box.y + 0.5)) << c.name;
    EXPECT_TRUE(covers(rects, c.box.x + 0.5, c.box.y + c.box.height / 2)) << c.name;
    EXPECT_TRUE(covers(rects, c.box.x + c.box.width / 2, c.box.y + c.box.height - 0.5)) << c.name;
    for (auto [x, y] : {std::pair{c.box.x + 0.5, c.box.y + 0.5},
                        {c.box.x + c.box.width - 0.5, c.box.y + c.box.height - 0.5},
                        {c.box.x + c.box.width - 0.5, c.box.y + 0.5},
                        {c.box.x + 0.5, c.box.y + c.box.height - 0.5}})
      EXPECT_EQ(covers(rects, x, y), r < 1) << c.name;
    // Close to the area of the true rounded rectangle.
    double want = c.box.width * c.box.height - (4 - M_PI) * r * r;
    EXPECT_NEAR(area(rects), want, 2 * r + 1) << c.name;
  }
}

TEST(PanelShape, UncomposedThePanelKeepsOnlyItsRoundedCardAndFollowsTheScreen) {
  tray_test::TrayFixture world;
  auto host = world.panel_host();
  ASSERT_TRUE(rdz::tray::apply_panel_shape(host).ok());
  EXPECT_FALSE(world.panel().bounding_shape.has_value());
  rdz::tray::follow_compositing(host);

  world.platform.set_composited(false);
  ASSERT_TRUE(world.panel().bounding_shape.has_value());
  EXPECT_EQ(*world.panel().bounding_shape, rdz::tray::rounded_rect({6, 6, 288, 408}, 14));
  world.platform.set_composited(true);
  EXPECT_FALSE(world.panel().bounding_shape.has_value());
}

}  // namespace
