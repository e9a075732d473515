// Where the arrow keys go among controls laid out on the screen: from one rectangle to the
// nearest other one that lies in the pressed direction, judged by the rectangles' centres, so a
// grid, a column and a row of buttons all move as they look.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "engine/render/render_types.h"

namespace Engine::UI {

// On the stage: Up is towards its top edge (smaller y).
enum class NavigationDirection { Left, Right, Up, Down };

// The index of the candidate whose centre lies beyond `from`'s centre in `direction` and is the
// nearest, a sideways offset counting twice as much as distance straight ahead (so the button
// below beats a diagonal one that is a little closer). None when nothing lies that way.
std::optional<std::size_t> NearestInDirection(const Render::RectF& from, std::span<const Render::RectF> candidates,
                                              NavigationDirection direction);

}  // namespace Engine::UI
