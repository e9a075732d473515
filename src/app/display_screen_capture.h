// The screen capture of a background change in a run that draws: two end-of-frame points after
// the request, the stage as last drawn is copied into a new texture. The renderer's stage is
// the centred 16:9 part of the window (CaptureRect), at 1280 x 720 whatever the window's size.
#pragma once

#include "engine/loop/frame_loop.h"
#include "engine/render/renderer.h"
#include "stage/frame_end_capture.h"

namespace App {

class DisplayScreenCapture final : public ADV::Stage::IScreenCapture {
 public:
  DisplayScreenCapture(Engine::FrameLoop& loop, Engine::Render::IRenderer& renderer)
      : capture_(loop, [&renderer] { return renderer.CaptureFrame(); }) {}

  void Capture(std::function<void(Engine::Render::TextureId)> done) override { capture_.Capture(std::move(done)); }

 private:
  ADV::Stage::FrameEndCapture capture_;
};

}  // namespace App
