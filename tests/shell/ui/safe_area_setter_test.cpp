/*
 * Checks that adding the setter to a panel raises the panel's lower edge by the part of the window
 * height that the safe area leaves out, converted to reference units. The fake area returns
 * whatever report the test stored last, and the setter reads it once when added and again on
 * SetSafeArea. The last test covers the area that reports the whole window.
 */
#include "shell/ui/safe_area_setter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/node.h"

namespace {

class FixedSafeArea final : public Engine::ISafeArea {
 public:
  Engine::SafeAreaReport Current() const override { return report; }
  Engine::SafeAreaReport report;
};

struct Case {
  std::string name;
  Engine::SafeAreaReport report;
  float expectedBottom;
};

// A stretched element with margins of its own: only the lower-left offset may change.
TEST(SafeAreaSetter, RaisesTheLowerEdgeByTheUnsafeStripInReferenceUnits) {
  // The missing height counts wherever it lies: 1125 - 1104 = 21 pixels give 720 * 21 / 1125 =
  // 13.44 units. A height of 0 must give 0 and not a division by zero.
  const std::vector<Case> cases = {
      {"a desktop window: all of it is safe", {{1280, 720}, {0, 0}, {1280, 720}}, 0},
      {"a notched phone: 2436 x 1125 with 1104 safe", {{2436, 1125}, {132, 21}, {2172, 1104}}, 720.0f * 21 / 1125},
      {"the strip at the top counts the same", {{1920, 1080}, {0, 0}, {1920, 1040}}, 720.0f * 40 / 1080},
      {"a window of no height", {{800, 0}, {0, 0}, {800, 0}}, 0},
  };
  for (const Case& c : cases) {
    Engine::UI::Canvas canvas;
    Engine::UI::Node& node = canvas.Root().CreateChild("Panel");
    node.Transform().AnchorMin({0, 0});
    node.Transform().AnchorMax({1, 1});
    node.Transform().Offsets({15, 25}, {-10, -20});
    FixedSafeArea area;
    area.report = c.report;
    node.AddComponent<SafeAreaSetter>(area);
    // The 15 and 25 set above are replaced, not added to.
    EXPECT_FLOAT_EQ(node.Transform().OffsetMin().x, 0) << c.name;
    EXPECT_FLOAT_EQ(node.Transform().OffsetMin().y, c.expectedBottom) << c.name;
    EXPECT_NEAR(node.Transform().OffsetMax().x, -10, 1e-4) << c.name;
    EXPECT_NEAR(node.Transform().OffsetMax().y, -20, 1e-4) << c.name;
  }
}

TEST(SafeAreaSetter, ReadsTheAreaAgainWhenAsked) {
  Engine::UI::Canvas canvas;
  Engine::UI::Node& node = canvas.Root().CreateChild("Panel");
  FixedSafeArea area;
  area.report = {{1280, 720}, {0, 0}, {1280, 720}};
  // The second argument takes the place of 720: 60 of 720 pixels are missing, so 120 units.
  auto& setter = node.AddComponent<SafeAreaSetter>(area, 1440.0f);
  area.report = {{1280, 720}, {0, 0}, {1280, 660}};
  setter.SetSafeArea();
  EXPECT_FLOAT_EQ(node.Transform().OffsetMin().y, 1440.0f * 60 / 720);
}

TEST(WholeScreenSafeArea, IsTheWindowAsItIsNow) {
  Engine::Vector2 size{1280, 720};
  // The lambda captures by reference, so a size stored at construction would fail below.
  const Engine::WholeScreenSafeArea area([&] { return size; });
  size = {1920, 1080};
  const Engine::SafeAreaReport report = area.Current();
  EXPECT_EQ(report.screenSize, size);
  EXPECT_EQ(report.safeSize, size);
  EXPECT_EQ(report.safeMin, (Engine::Vector2{}));
}

}  // namespace
