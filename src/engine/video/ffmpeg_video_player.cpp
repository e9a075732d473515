#include "engine/video/ffmpeg_video_player.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine::Video {

namespace {

// Sound that stops moving for this long (a starved or silent device, a sound track shorter
// than the pictures) hands the pictures over to the game clock until it moves again.
constexpr double kSoundStallSeconds = 0.25;
constexpr double kTimeTolerance = 1e-4;

}  // namespace

// The textures and their shader are made for the first movie: a game that plays none (or
// not yet) builds no program for them.
FFmpegVideoPlayer::FFmpegVideoPlayer(Options options) : options_(options) {}

FFmpegVideoPlayer::~FFmpegVideoPlayer() {
  Stop();
  ReleaseTexture();
}

void FFmpegVideoPlayer::Open(std::shared_ptr<const Bytes> bytes, std::string name) {
  Close();
  if (bytes && !bytes->empty()) bytes_ = std::move(bytes);
  name_ = std::move(name);
}

void FFmpegVideoPlayer::Close() {
  Stop();
  bytes_.reset();
  name_.clear();
}

void FFmpegVideoPlayer::Prepare() {
  if (!bytes_ || decoder_) return;
  if (options_.mixer && !stream_) stream_ = options_.mixer->CreateStream(Audio::AudioFormat{MovieSource::kSoundRate, MovieSource::kSoundChannels});
  if (stream_) {
    // The sound waits for Play; what is decoded before then is buffered.
    stream_->Pause();
    stream_->Clear();
    stream_->SetVolume(volume_);
  }
  decoder_ = std::make_unique<MovieDecoder>(bytes_, MovieDecoder::Options{options_.queueFrames, stream_.get()});
}

bool FFmpegVideoPlayer::IsPrepared() const {
  if (!decoder_) return false;
  // A run in step with the game clock starts on the same frame every time.
  if (options_.deterministic) decoder_->WaitUntilOpened();
  return decoder_->Opened();
}

void FFmpegVideoPlayer::Play() {
  if (!decoder_) Prepare();
  if (!decoder_ || playing_) return;
  decoder_->WaitUntilOpened();
  info_ = decoder_->Info();
  playing_ = true;
  started_ = false;
  shown_ = false;
  ended_ = false;
  clock_ = 0;
  current_ = 0;
  lastSoundFrames_ = 0;
  soundStalled_ = 0;
  if (!info_) {
    // Unplayable: it plays as a movie that has already ended.
    ReportProblem();
    ended_ = true;
    frameCount_ = 0;
    return;
  }
  frameCount_ = info_->frameCountEstimate;
  if (options_.renderer && !textures_) textures_ = std::make_unique<MovieTextures>(*options_.renderer);
  if (textures_) textures_->Prepare(YuvLayout{info_->width, info_->height});
  size_ = {info_->width, info_->height};
  if (stream_) stream_->Resume();
}

void FFmpegVideoPlayer::Stop() {
  playing_ = false;
  decoder_.reset();
  if (stream_) {
    stream_->Pause();
    stream_->Clear();
  }
  info_.reset();
  shown_ = false;
  ended_ = false;
  current_ = 0;
  frameCount_ = 0;
}

void FFmpegVideoPlayer::Update(double deltaSeconds) {
  if (!playing_ || !decoder_ || ended_) return;
  AdvanceClock(deltaSeconds);
  if (std::optional<MovieFrame> frame = decoder_->TakeFrameAt(clock_, options_.deterministic)) {
    Show(*frame);
    decoder_->Recycle(std::move(*frame));
  }
  ReportProblem();
  CheckEnd();
}

void FFmpegVideoPlayer::AdvanceClock(double deltaSeconds) {
  // The first Update after Play shows the first picture.
  if (!started_) {
    started_ = true;
    return;
  }
  const bool followSound = !options_.deterministic && stream_ && info_->hasAudio;
  if (!followSound) {
    clock_ += deltaSeconds;
    return;
  }
  const std::int64_t played = stream_->PlayedFrames();
  const std::optional<double> soundStart = decoder_->SoundStartTime();
  if (played != lastSoundFrames_ && soundStart) {
    lastSoundFrames_ = played;
    soundStalled_ = 0;
    clock_ = std::max(clock_, *soundStart + static_cast<double>(played) / MovieSource::kSoundRate);
    return;
  }
  soundStalled_ += deltaSeconds;
  if (soundStalled_ > kSoundStallSeconds) clock_ += deltaSeconds;
}

void FFmpegVideoPlayer::Show(const MovieFrame& frame) {
  current_ = frame.index;
  shown_ = true;
  if (textures_) textures_->Show(frame.planes, frame.color);
}

void FFmpegVideoPlayer::CheckEnd() {
  if (!decoder_->Finished() || clock_ + kTimeTolerance < decoder_->EndTime()) return;
  ended_ = true;
  frameCount_ = decoder_->DecodedFrames();
  current_ = frameCount_;
}

std::int64_t FFmpegVideoPlayer::FrameCount() const {
  if (ended_ || !info_) return frameCount_;
  // The container's count may be short; the end is only where the pictures end.
  return std::max(frameCount_, current_ + 1);
}

void FFmpegVideoPlayer::SetAudioVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (stream_) stream_->SetVolume(volume_);
}

void FFmpegVideoPlayer::ReportProblem() {
  if (!decoder_) return;
  const std::string problem = decoder_->TakeProblem();
  if (!problem.empty()) Log::Warning("movie " + name_ + ": " + problem);
}

void FFmpegVideoPlayer::ReleaseTexture() {
  if (textures_) textures_->Release();
  size_ = {};
}

Render::TextureId FFmpegVideoPlayer::Texture() const {
  return shown_ && textures_ ? textures_->Texture() : Render::TextureId{};
}

Render::MaterialId FFmpegVideoPlayer::Material() const { return textures_ ? textures_->Material() : Render::MaterialId{}; }

}  // namespace Engine::Video
