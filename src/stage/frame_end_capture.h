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
  // A capture has been asked for and not yet grabbed: a loop that runs logical frames ahead
  // of drawing must draw and end the frame now, or the capture would cost more logical
  // frames than the two it costs when every frame is drawn.
  bool WaitsForFrameEnd() const { return waiting_ > 0; }

 private:
  Engine::FrameLoop& loop_;
  Grab grab_;
  int waiting_ = 0;
};

}  // namespace ADV::Stage
