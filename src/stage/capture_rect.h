// Which part of a screen of any shape a transition captures: the widest 16:9 rectangle in its
// middle, so a wide phone loses its sides and a tall one its top and bottom.
#pragma once

#include "engine/render/render_types.h"

namespace ADV::Stage {

// The centred 16:9 rectangle of a `width` x `height` screen in pixels (2400 x 1080 gives
// 1920 x 1080 from x = 240); the whole screen when it is 16:9 or has no area.
Engine::Render::RectI CaptureRect(int width, int height);

}  // namespace ADV::Stage
