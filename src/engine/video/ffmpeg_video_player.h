// The movie player on FFmpeg: a decoding thread per movie, its pictures uploaded as Y, U and V
// planes on the main thread when they are due and turned into RGB by a material as they are
// drawn, its sound in a stream of the mixer. The
// pictures follow the sound's played position when there is sound to follow, else the game
// clock; a headless run follows the game clock and waits for each due picture, so the frame
// shown at a given game frame is the same on every run.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/i_mixer.h"
#include "engine/render/renderer.h"
#include "engine/video/i_video_player.h"
#include "engine/video/movie_decoder.h"
#include "engine/video/movie_textures.h"

namespace Engine::Video {

class FFmpegVideoPlayer final : public IVideoPlayer {
 public:
  struct Options {
    // Both may be null: no pictures are uploaded, no sound is heard, the clock still runs.
    Render::IRenderer* renderer = nullptr;
    Audio::IMixer* mixer = nullptr;
    // Pictures follow the game clock and each Update waits for its picture.
    bool deterministic = false;
    int queueFrames = 4;
  };

  explicit FFmpegVideoPlayer(Options options);
  ~FFmpegVideoPlayer() override;

  void Open(std::shared_ptr<const Bytes> bytes, std::string name) override;
  void Close() override;
  bool HasClip() const override { return bytes_ != nullptr; }
  void Prepare() override;
  bool IsPrepared() const override;
  void Play() override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  void Update(double deltaSeconds) override;
  std::int64_t FrameCount() const override;
  std::int64_t CurrentFrame() const override { return current_; }
  // The picture's Y plane; Material() adds the other two and makes it RGB.
  Render::TextureId Texture() const override;
  Render::TextureSize TextureSize() const override { return size_; }
  Render::MaterialId Material() const override;
  void SetAudioVolume(float volume) override;

  // The movie time the last Update showed.
  double Clock() const { return clock_; }

 private:
  void AdvanceClock(double deltaSeconds);
  void Show(const MovieFrame& frame);
  void CheckEnd();
  void ReportProblem();
  void ReleaseTexture();

  Options options_;
  std::unique_ptr<Audio::IAudioStream> stream_;
  std::shared_ptr<const Bytes> bytes_;
  std::string name_;
  std::unique_ptr<MovieDecoder> decoder_;  // after the stream it writes into: destroyed first
  std::optional<MovieInfo> info_;
  std::unique_ptr<MovieTextures> textures_;  // with a renderer only
  Render::TextureSize size_;
  float volume_ = 1.0f;
  bool playing_ = false;
  bool shown_ = false;
  bool ended_ = false;
  bool started_ = false;  // the first Update after Play has run
  double clock_ = 0;
  std::int64_t current_ = 0;
  std::int64_t frameCount_ = 0;
  std::int64_t lastSoundFrames_ = 0;
  double soundStalled_ = 0;
};

}  // namespace Engine::Video
