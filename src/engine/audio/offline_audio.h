// The mixer's output for headless runs: each game frame renders exactly 800 frames (1/60 s at
// 48 kHz) in step with the stepped clock, so a run sounds the same every time; what was mixed
// can be kept for tests and for `--audio-out`.
#pragma once

#include <vector>

#include "engine/audio/mixer.h"

namespace Engine::Audio {

class OfflineAudio {
 public:
  static constexpr int kFramesPerGameFrame = Mixer::kSampleRate / 60;

  // With `capture`, every rendered frame is kept (an hour is about 1.4 GB: ask only when needed).
  OfflineAudio(Mixer& mixer, bool capture);
  // One game frame's 800 frames. The mixer must have been updated for the frame already (the
  // game does it once a frame, after its logic).
  void RenderFrame();
  // Interleaved stereo, everything rendered since the start (empty without `capture`).
  const std::vector<float>& Captured() const { return captured_; }

 private:
  Mixer& mixer_;
  bool capture_;
  std::vector<float> block_;
  std::vector<float> captured_;
};

}  // namespace Engine::Audio
