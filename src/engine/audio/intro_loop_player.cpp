/*
 * Turns each music request into a MixerCommand for this player's channel and keeps the expected
 * outcome in state_. Play, Stop, Pause and Resume change state_ at once, while the channel acts
 * later, after an update has sent the command. Each transport command carries a new serial_, and
 * Sync, run by the core's update, corrects state_ only from a snapshot with that serial.
 */
#include "engine/audio/intro_loop_player.h"

#include "engine/audio/gain_value.h"
#include "engine/core/log.h"

namespace Engine::Audio {

void IntroLoopPlayer::SetVolume(float volume) {
  volume_ = ClampVolume(volume);
  MixerCommand command;
  command.type = CommandType::SetGain;
  command.channel = channel_;
  command.volume = volume_;
  core_->Send(command);
}

void IntroLoopPlayer::Play(ClipHandle clip, float fadeInSeconds) {
  // A null clip and a decoder that does not open both end in an immediate stop, so the previous
  // track does not play on; only the second is logged.
  std::unique_ptr<IAudioDecoder> decoder = clip ? clip->OpenDecoder() : nullptr;
  if (!decoder) {
    if (clip) Log::Error("cannot play " + clip->Name() + ": its decoder does not open");
    Stop(0.0f);
    return;
  }
  clip_ = std::move(clip);
  MixerCommand command;
  command.type = CommandType::Start;
  command.channel = channel_;
  command.decoder = decoder.release();
  command.format = clip_->Format();
  command.loop = clip_->Loop().value_or(LoopSection{});
  command.clipFrames = clip_->LengthFrames();
  command.frames = FadeFrames(fadeInSeconds, MixerChannel::kOutputRate);
  command.serial = ++serial_;
  command.volume = volume_;
  command.loopOn = true;
  core_->Send(command);
  state_ = State::Playing;
}

void IntroLoopPlayer::Stop(float fadeOutSeconds) {
  if (state_ == State::Stopped) return;
  SendTransport(CommandType::Stop, fadeOutSeconds);
  // A paused track has nothing left to fade; a playing one counts as playing until it is silent.
  state_ = state_ == State::Paused || FadeFrames(fadeOutSeconds, MixerChannel::kOutputRate) == 0
               ? State::Stopped
               : State::Stopping;
}

void IntroLoopPlayer::Pause(float fadeSeconds) {
  if (state_ != State::Playing) return;
  SendTransport(CommandType::Pause, fadeSeconds);
  state_ = State::Paused;
}

void IntroLoopPlayer::Resume(float fadeSeconds) {
  if (state_ != State::Paused) return;
  SendTransport(CommandType::Resume, fadeSeconds);
  state_ = State::Playing;
}

void IntroLoopPlayer::SendTransport(CommandType type, float seconds) {
  MixerCommand command;
  command.type = type;
  command.channel = channel_;
  command.frames = FadeFrames(seconds, MixerChannel::kOutputRate);
  command.serial = ++serial_;
  core_->Send(command);
}

void IntroLoopPlayer::Sync() {
  const ChannelSnapshot snapshot = channel_->Snapshot();
  // Right after a restart the snapshot may still say Ended for the old track; with serial_ at 5
  // and the snapshot at 4 it is ignored, or the new track would be marked Stopped.
  if (snapshot.serial != serial_) return;
  if ((state_ == State::Playing || state_ == State::Stopping) &&
      (snapshot.state == ChannelState::Idle || snapshot.state == ChannelState::Ended)) {
    state_ = State::Stopped;
  }
}

}  // namespace Engine::Audio
