/*
 * Each RenderFrame has the mixer fill one fixed-size block, reused from frame to frame, and
 * appends a copy of it when capturing.
 */
#include "engine/audio/offline_audio.h"

namespace Engine::Audio {

OfflineAudio::OfflineAudio(Mixer& mixer, bool capture)
    : mixer_(mixer), capture_(capture), block_(std::size_t(kFramesPerGameFrame * Mixer::kChannels)) {}

void OfflineAudio::RenderFrame() {
  mixer_.Render(block_.data(), kFramesPerGameFrame);
  if (capture_) captured_.insert(captured_.end(), block_.begin(), block_.end());
}

}  // namespace Engine::Audio
