/*
 * Turns calls from the game into commands for the audio thread and keeps its own copy of the
 * state, so getters answer without asking the mixer. Each Start, Pause, Resume and Stop command
 * carries a new serial; Sync compares it with the one in the channel's snapshot before believing
 * what the snapshot says.
 */
#include "engine/audio/channel_player.h"

#include <algorithm>

#include "engine/audio/gain_value.h"
#include "engine/core/log.h"

namespace Engine::Audio {

void ChannelPlayer::SetClip(ClipHandle clip) {
  // Without this the old sound would play on, as storing a new clip sends no command.
  if (state_ != State::Stopped) Stop();
  clip_ = std::move(clip);
}

void ChannelPlayer::SetVolume(float volume) {
  volume_ = ClampVolume(volume);
  SendGain();
}

void ChannelPlayer::SetPan(float pan) {
  pan_ = ClampPan(pan);
  SendGain();
}

void ChannelPlayer::SetLoop(bool loop) {
  loop_ = loop;
  MixerCommand command;
  command.type = CommandType::SetLoop;
  command.channel = channel_;
  command.loopOn = loop;
  core_->Send(command);
}

void ChannelPlayer::Play() {
  if (!clip_) return;
  std::unique_ptr<IAudioDecoder> decoder = clip_->OpenDecoder();
  if (!decoder) {
    Log::Error("cannot play " + clip_->Name() + ": its decoder does not open");
    state_ = State::Stopped;
    return;
  }
  MixerCommand command;
  command.type = CommandType::Start;
  command.channel = channel_;
  // The command carries a raw pointer, so this function no longer frees the decoder.
  command.decoder = decoder.release();
  command.format = clip_->Format();
  // A clip without a loop section is sent with start 0 and length 0.
  command.loop = clip_->Loop().value_or(LoopSection{});
  command.clipFrames = clip_->LengthFrames();
  command.serial = ++serial_;
  command.volume = volume_;
  command.pan = pan_;
  command.loopOn = loop_;
  core_->Send(command);
  state_ = State::Playing;
  time_ = 0.0;
}

void ChannelPlayer::Pause() {
  if (state_ != State::Playing) return;
  SendTransport(CommandType::Pause);
  state_ = State::Paused;
}

void ChannelPlayer::UnPause() {
  if (state_ != State::Paused) return;
  SendTransport(CommandType::Resume);
  state_ = State::Playing;
}

void ChannelPlayer::Stop() {
  if (state_ == State::Stopped) return;
  SendTransport(CommandType::Stop);
  state_ = State::Stopped;
  time_ = 0.0;
}

void ChannelPlayer::SendTransport(CommandType type) {
  MixerCommand command;
  command.type = type;
  command.channel = channel_;
  command.serial = ++serial_;
  core_->Send(command);
}

// Takes no new serial: a volume stepped each frame would otherwise keep Sync waiting for the mixer
// to catch up.
void ChannelPlayer::SendGain() {
  MixerCommand command;
  command.type = CommandType::SetGain;
  command.channel = channel_;
  command.volume = volume_;
  command.pan = pan_;
  core_->Send(command);
}

void ChannelPlayer::Sync() {
  const ChannelSnapshot snapshot = channel_->Snapshot();
  // After a restart raises the serial from 4 to 5, a snapshot still at 4 may report the earlier
  // sound as ended; using it would mark the new one stopped.
  if (snapshot.serial != serial_ || state_ == State::Stopped) return;  // our last command is not through yet
  if (state_ == State::Playing &&
      (snapshot.state == ChannelState::Ended || snapshot.state == ChannelState::Idle)) {
    state_ = State::Stopped;
    time_ = 0.0;
    return;
  }
  if (clip_) time_ = double(snapshot.position) / clip_->Format().sampleRate;
}

}  // namespace Engine::Audio
