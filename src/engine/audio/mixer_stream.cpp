/*
 * Sets up a channel that plays from a StreamBuffer and sends volume, pause and resume to it as
 * commands. paused_ keeps a repeated Pause or Resume from sending anything.
 */
#include "engine/audio/mixer_stream.h"

#include <algorithm>

#include "engine/audio/gain_value.h"

namespace Engine::Audio {

namespace {

// A request for 4000 Hz and 6 channels becomes 8000 Hz stereo.
AudioFormat Usable(AudioFormat format) {
  return AudioFormat{std::clamp(format.sampleRate, 8000, 192000), std::clamp(format.channels, 1, 2)};
}

}  // namespace

MixerStream::MixerStream(std::shared_ptr<MixerCore> core, AudioFormat format)
    : core_(std::move(core)), format_(Usable(format)) {
  auto buffer = std::make_unique<StreamBuffer>(format_.channels, int(format_.sampleRate * kBufferSeconds));
  // The raw pointer is taken before the move because the channel owns the buffer from then on.
  buffer_ = buffer.get();
  channel_ = core_->AddChannel(std::make_unique<MixerChannel>(std::move(buffer), format_.sampleRate));
}

MixerStream::~MixerStream() { core_->RemoveChannel(channel_); }

void MixerStream::SetVolume(float volume) {
  MixerCommand command;
  command.type = CommandType::SetGain;
  command.channel = channel_;
  command.volume = ClampVolume(volume);
  core_->Send(command);
}

void MixerStream::Pause() {
  if (paused_) return;
  paused_ = true;
  SendTransport(CommandType::Pause);
}

void MixerStream::Resume() {
  if (!paused_) return;
  paused_ = false;
  SendTransport(CommandType::Resume);
}

void MixerStream::SendTransport(CommandType type) {
  MixerCommand command;
  command.type = type;
  command.channel = channel_;
  // frames stays 0, so the channel fades over its shortest ramp, kRampFrames.
  command.serial = ++serial_;
  core_->Send(command);
}

}  // namespace Engine::Audio
