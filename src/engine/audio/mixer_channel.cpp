/*
 * Runs one sound on the audio thread: Apply changes the state, Mix adds the sound to the output
 * and Publish shows the result to the main thread. Mix pulls frames through Produce, from ReadClip
 * or ReadStream and through the resampler when the rates differ, and Accumulate scales them by the
 * gains and the fade. Only Playing makes sound; Mix leaves that state when a Stop or Pause fade
 * runs out or the clip gives no more frames. Gain ramps and fades are counted separately, so a
 * volume change leaves a running fade untouched.
 */
#include "engine/audio/mixer_channel.h"

#include <algorithm>

namespace Engine::Audio {

namespace {

void ToStereo(const float* in, int channels, int frames, float* out) {
  if (channels == 2) {
    std::copy(in, in + 2 * frames, out);
    return;
  }
  for (int i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = in[i];
}

}  // namespace

// stream_ is declared before format_, so it already owns the buffer when Channels() is asked; the
// parameter is empty by then.
MixerChannel::MixerChannel(std::unique_ptr<StreamBuffer> stream, int streamRate)
    : stream_(std::move(stream)), format_{streamRate, stream_->Channels()} {
  state_ = ChannelState::Playing;
  resample_ = streamRate != kOutputRate;
  if (resample_) resampler_.Configure(streamRate, kOutputRate);
}

MixerChannel::~MixerChannel() = default;

IAudioDecoder* MixerChannel::Apply(const MixerCommand& command) {
  switch (command.type) {
    case CommandType::Start: return Start(command);
    case CommandType::Stop:
      serial_ = command.serial;
      // Even a stop with 0 frames glides over kRampFrames to avoid a click; a channel that is not
      // Playing makes no sound and goes to Idle at once.
      if (state_ == ChannelState::Playing) {
        FadeTo(0.0f, std::max<std::int64_t>(command.frames, kRampFrames), FadeEnd::Stop);
      } else {
        state_ = ChannelState::Idle;
        position_ = 0;
      }
      break;
    case CommandType::Pause:
      serial_ = command.serial;
      // A pause does not replace a pending stop, or a stopping sound could be resumed; the serial
      // is taken all the same, so that the snapshot matches the player's count.
      if (state_ == ChannelState::Playing && fadeEnd_ != FadeEnd::Stop) {
        FadeTo(0.0f, std::max<std::int64_t>(command.frames, kRampFrames), FadeEnd::Pause);
      }
      break;
    case CommandType::Resume:
      serial_ = command.serial;
      // A resume may arrive before the pause fade is over; the fade then turns round from the
      // level it has reached.
      if (state_ == ChannelState::Paused || (state_ == ChannelState::Playing && fadeEnd_ == FadeEnd::Pause)) {
        state_ = ChannelState::Playing;
        FadeTo(1.0f, std::max<std::int64_t>(command.frames, kRampFrames), FadeEnd::None);
      }
      break;
    case CommandType::SetGain: SetGain(command.volume, command.pan, true); break;
    case CommandType::SetLoop: loopOn_ = command.loopOn; break;
    case CommandType::Attach:
    case CommandType::Detach: break;
  }
  return nullptr;
}

IAudioDecoder* MixerChannel::Start(const MixerCommand& command) {
  IAudioDecoder* old = decoder_.release();
  decoder_.reset(command.decoder);
  format_ = command.format;
  serial_ = command.serial;
  position_ = 0;
  sourceEnded_ = false;
  tailLeft_ = Resampler::kHalfTaps + 1;
  loopOn_ = command.loopOn;
  // A section of start 48000 and length 96000 sets loopEnd_ to 144000; length 0 loops from 0 to
  // clipFrames, where -1 means the decoder's own end.
  loopStart_ = command.loop.length > 0 ? command.loop.start : 0;
  loopEnd_ = command.loop.length > 0 ? command.loop.start + command.loop.length : command.clipFrames;
  resample_ = format_.sampleRate != kOutputRate;
  if (resample_) resampler_.Configure(format_.sampleRate, kOutputRate);
  state_ = decoder_ ? ChannelState::Playing : ChannelState::Ended;
  SetGain(command.volume, command.pan, false);
  fadeEnd_ = FadeEnd::None;
  fadeLeft_ = 0;
  fade_ = fadeTarget_ = 1.0f;
  if (command.frames > 0) {
    fade_ = 0.0f;
    FadeTo(1.0f, command.frames, FadeEnd::None);
  }
  return old;
}

// Starts from the current fade_, so interrupting a fade makes no jump: from 0.5 to 1 over 250
// frames is 0.002 a frame. At least one frame avoids a division by zero.
void MixerChannel::FadeTo(float target, std::int64_t frames, FadeEnd end) {
  fadeTarget_ = target;
  fadeEnd_ = end;
  fadeLeft_ = std::max<std::int64_t>(frames, 1);
  fadeStep_ = (target - fade_) / float(fadeLeft_);
}

void MixerChannel::SetGain(float volume, float pan, bool ramp) {
  volume_ = volume;
  pan_ = pan;
  // Balance: the centre leaves both sides at full level; towards one side the other fades.
  targetLeft_ = volume * std::min(1.0f, 1.0f - pan);
  // Volume 0.8 at pan 0.5 gives 0.4 on the left and 0.8 on the right.
  targetRight_ = volume * std::min(1.0f, 1.0f + pan);
  if (!ramp) {
    gainLeft_ = targetLeft_;
    gainRight_ = targetRight_;
    rampLeft_ = 0;
    return;
  }
  rampLeft_ = kRampFrames;
  stepLeft_ = (targetLeft_ - gainLeft_) / kRampFrames;
  stepRight_ = (targetRight_ - gainRight_) / kRampFrames;
}

void MixerChannel::Mix(float* out, int frames) {
  if (stream_ && stream_->ApplyClear() && resample_) resampler_.Reset();
  int done = 0;
  while (done < frames && state_ == ChannelState::Playing) {
    int chunk = frames - done;
    // Ends the chunk where a stop or pause fade ends: with 100 fade frames left of 256 asked for,
    // only 100 are produced and Accumulate then ends the loop.
    if (fadeEnd_ != FadeEnd::None) chunk = int(std::min<std::int64_t>(chunk, fadeLeft_));
    const int made = Produce(source_.data(), chunk);
    if (!Accumulate(source_.data(), out + 2 * done, made)) return;
    done += made;
    if (made < chunk) {
      state_ = ChannelState::Ended;
      position_ = 0;
    }
  }
}

bool MixerChannel::Accumulate(const float* source, float* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (rampLeft_ > 0) {
      gainLeft_ += stepLeft_;
      gainRight_ += stepRight_;
      if (--rampLeft_ == 0) {
        gainLeft_ = targetLeft_;
        gainRight_ = targetRight_;
      }
    }
    if (fadeLeft_ > 0) {
      fade_ += fadeStep_;
      if (--fadeLeft_ == 0) fade_ = fadeTarget_;
    }
    out[2 * i] += source[2 * i] * gainLeft_ * fade_;
    out[2 * i + 1] += source[2 * i + 1] * gainRight_ * fade_;
  }
  if (fadeLeft_ > 0 || fadeEnd_ == FadeEnd::None) return true;
  const FadeEnd end = fadeEnd_;
  fadeEnd_ = FadeEnd::None;
  if (end == FadeEnd::Pause) {
    state_ = ChannelState::Paused;
    return false;
  }
  state_ = ChannelState::Idle;
  position_ = 0;
  return false;
}

int MixerChannel::Produce(float* out, int frames) {
  if (stream_) return ProduceStream(out, frames);
  if (!resample_) return ReadClip(out, frames);
  // After the clip's last frame the resampler is fed tailLeft_ frames of silence; once these are
  // used up the callback returns 0.
  return resampler_.Process(out, frames, [this](float* dst, int max) {
    if (const int n = ReadClip(dst, max); n > 0) return n;
    const int tail = std::min(max, tailLeft_);
    std::fill(dst, dst + 2 * tail, 0.0f);
    tailLeft_ -= tail;
    return tail;
  });
}

int MixerChannel::ProduceStream(float* out, int frames) {
  const int made = resample_ ? resampler_.Process(out, frames, [this](float* dst, int max) { return ReadStream(dst, max); })
                             : ReadStream(out, frames);
  // A starved stream plays silence and goes on when its producer catches up.
  std::fill(out + 2 * made, out + 2 * frames, 0.0f);
  return frames;
}

int MixerChannel::ReadStream(float* out, int frames) {
  int made = 0;
  while (made < frames) {
    const int n = stream_->Read(decoded_.data(), std::min(frames - made, kBlockFrames));
    if (n <= 0) break;
    ToStereo(decoded_.data(), format_.channels, n, out + 2 * made);
    stream_->CountPlayed(n);
    made += n;
  }
  return made;
}

// With loopEnd_ 1000 and position_ 900, a request for 256 can read 100 frames, seek to loopStart_
// and read the other 156, so the loop closes without a gap.
int MixerChannel::ReadClip(float* out, int frames) {
  int made = 0;
  bool seekedEmpty = false;  // a loop that yields nothing after its seek would spin forever
  while (made < frames && !sourceEnded_) {
    int want = std::min(frames - made, kBlockFrames);
    if (loopOn_ && loopEnd_ >= 0) {
      if (position_ >= loopEnd_) {
        if (seekedEmpty || !decoder_->Seek(loopStart_)) break;
        position_ = loopStart_;
        seekedEmpty = true;
        continue;
      }
      want = int(std::min<std::int64_t>(want, loopEnd_ - position_));
    }
    float* target = format_.channels == 2 ? out + 2 * made : decoded_.data();
    const int n = decoder_->Read(target, want);
    if (n == 0 && loopOn_ && !seekedEmpty && decoder_->Seek(loopStart_)) {
      position_ = loopStart_;  // the file ended before its loop end: the loop closes here
      seekedEmpty = true;
      continue;
    }
    if (n <= 0) break;
    if (format_.channels != 2) ToStereo(target, format_.channels, n, out + 2 * made);
    made += n;
    position_ += n;
    seekedEmpty = false;
  }
  if (made < frames) sourceEnded_ = true;
  return made;
}

void MixerChannel::Publish() {
  publishedPosition_.store(position_, std::memory_order_relaxed);
  // The position is stored first and this release store publishes it, so a reader that sees this
  // status sees a position at least as new. Serial 3 with Playing, which is 1, packs to 769.
  status_.store(std::uint64_t(serial_) << 8 | std::uint64_t(state_), std::memory_order_release);
}

ChannelSnapshot MixerChannel::Snapshot() const {
  const std::uint64_t status = status_.load(std::memory_order_acquire);
  return ChannelSnapshot{ChannelState(status & 0xFF), std::uint32_t(status >> 8),
                         publishedPosition_.load(std::memory_order_relaxed)};
}

}  // namespace Engine::Audio
