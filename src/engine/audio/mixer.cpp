/*
 * Forwards the public mixer calls to one shared MixerCore and passes that same core to each player
 * and stream it creates, so their commands meet in one queue and reach the audio thread in the
 * order they were sent.
 */
#include "engine/audio/mixer.h"

#include "engine/audio/channel_player.h"
#include "engine/audio/intro_loop_player.h"
#include "engine/audio/mixer_core.h"
#include "engine/audio/mixer_stream.h"

namespace Engine::Audio {

Mixer::Mixer() : core_(std::make_shared<MixerCore>()) {}

Mixer::~Mixer() = default;

std::unique_ptr<IAudioPlayer> Mixer::CreatePlayer() { return std::make_unique<ChannelPlayer>(core_); }

std::unique_ptr<IIntroLoopPlayer> Mixer::CreateIntroLoopPlayer() { return std::make_unique<IntroLoopPlayer>(core_); }

std::unique_ptr<IAudioStream> Mixer::CreateStream(AudioFormat format) {
  return std::make_unique<MixerStream>(core_, format);
}

void Mixer::Update() { core_->Update(); }

void Mixer::Render(float* out, int frames) { core_->Render(out, frames); }

std::int64_t Mixer::RenderedFrames() const { return core_->RenderedFrames(); }

}  // namespace Engine::Audio
