// The screen capture as the stage asks for it: two end-of-frame points after the request (the
// frame being built has been drawn, and the one after it too), a grab of what was drawn. A
// run that draws nothing uses it without a grab: the same timing, an invalid texture.
#pragma once

#include <functional>

#include "engine/loop/frame_loop.h"
#include "stage/stage_context.h"

namespace ADV::Stage {

class FrameEndCapture final : public IScreenCapture {
 public:
  using Grab = std::function<Engine::Render::TextureId()>;
  // `grab` reads the drawn frame into a new texture; empty: nothing is drawn.
  explicit FrameEndCapture(Engine::FrameLoop& loop, Grab grab = {}) : loop_(loop), grab_(std::move(grab)) {}

  void Capture(std::function<void(Engine::Render::TextureId)> done) override;

 private:
  Engine::FrameLoop& loop_;
  Grab grab_;
};

}  // namespace ADV::Stage
