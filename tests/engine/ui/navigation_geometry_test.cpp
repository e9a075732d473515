/*
 * Checks which of several candidate boxes NearestInDirection picks when moving one way from a box
 * centred on the origin. The cases are rows of one table run through a single loop, so a failing
 * row prints its name and the rest still run.
 */
#include "engine/ui/navigation_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Engine::UI {
namespace {

using Direction = NavigationDirection;

// 100 x 50 boxes given by their centre (stage units, y down).
Render::RectF At(float x, float y) { return {x - 50, y - 25, 100, 50}; }

struct Case {
  std::string name;
  std::vector<Render::RectF> candidates;
  Direction direction;
  // An index into candidates, or nullopt when none of them lies that way.
  std::optional<std::size_t> expected;
};

TEST(NavigationGeometry, PicksTheNearestThatLiesInTheDirection) {
  const Render::RectF from = At(0, 0);
  // In the first four rows the right box stands second, so code that simply took the first
  // candidate would fail there.
  const std::vector<Case> cases = {
      {"the next in a row, not the one after", {At(400, 0), At(200, 0)}, Direction::Right, 1},
      {"left is the other way", {At(200, 0), At(-200, 0), At(-400, 0)}, Direction::Left, 1},
      {"up is towards the stage top", {At(0, 100), At(0, -100)}, Direction::Up, 1},
      // A diagonal box a little closer loses against the one straight below.
      {"straight on beats a near diagonal", {At(150, 100), At(0, 300)}, Direction::Down, 1},
      {"a far diagonal is still found when it is all there is", {At(-600, 40)}, Direction::Left, 0},
      {"nothing that way", {At(200, 0), At(0, 100)}, Direction::Left, std::nullopt},
      {"a box level with it is not below", {At(300, 0), At(-300, 0.2f)}, Direction::Down, std::nullopt},
      {"no candidates", {}, Direction::Up, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestInDirection(from, c.candidates, c.direction), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace Engine::UI
