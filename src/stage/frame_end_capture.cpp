#include "stage/frame_end_capture.h"

#include <utility>

namespace ADV::Stage {

void FrameEndCapture::Capture(std::function<void(Engine::Render::TextureId)> done) {
  ++waiting_;
  // An action queued while the end of a frame runs waits for the next end of frame.
  loop_.AfterFrame([this, done = std::move(done)]() mutable {
    loop_.AfterFrame([this, done = std::move(done)] {
      --waiting_;
      const Engine::Render::TextureId texture = grab_ ? grab_() : Engine::Render::TextureId{};
      if (done) done(texture);
    });
  });
}

}  // namespace ADV::Stage
