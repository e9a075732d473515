// A movie player for tests of the code that drives one: no decoding, a frame count set by the
// test, one frame shown per Update once playing (always in the same texture, with a material of
// its own), and a record of what it was asked to do.
#pragma once

#include <algorithm>

#include "engine/video/i_video_player.h"

namespace Engine::Video {

class FakeVideoPlayer final : public IVideoPlayer {
 public:
  // Set by the test before the movie starts.
  std::int64_t frameCount = 10;
  // Calls of IsPrepared that answer no before the movie counts as prepared.
  int notPreparedAnswers = 0;

  void Open(std::shared_ptr<const Bytes> bytes, std::string name) override {
    hasClip_ = bytes && !bytes->empty();
    openedName = std::move(name);
    ++opens;
  }
  void Close() override {
    Stop();
    hasClip_ = false;
  }
  bool HasClip() const override { return hasClip_; }
  void Prepare() override { preparing_ = hasClip_; }
  bool IsPrepared() const override {
    if (!preparing_) return false;
    return preparedAsks_++ >= notPreparedAnswers;
  }
  void Play() override {
    playing_ = true;
    current_ = 0;
    updated_ = false;
    ++plays;
  }
  void Stop() override {
    if (playing_) ++stops;
    playing_ = false;
    preparing_ = false;
    current_ = 0;
  }
  bool IsPlaying() const override { return playing_; }
  void Update(double) override {
    if (!playing_) return;
    if (updated_) current_ = std::min(current_ + 1, frameCount);
    updated_ = true;
  }
  std::int64_t FrameCount() const override { return frameCount; }
  std::int64_t CurrentFrame() const override { return current_; }
  Render::TextureId Texture() const override { return playing_ ? Render::TextureId{7, 1} : Render::TextureId{}; }
  Render::TextureSize TextureSize() const override { return {64, 36}; }
  Render::MaterialId Material() const override { return playing_ ? Render::MaterialId{5, 1} : Render::MaterialId{}; }
  void SetAudioVolume(float value) override { volume = value; }

  std::string openedName;
  int opens = 0;
  int plays = 0;
  int stops = 0;
  float volume = -1;

 private:
  bool hasClip_ = false;
  bool preparing_ = false;
  bool playing_ = false;
  bool updated_ = false;
  mutable int preparedAsks_ = 0;
  std::int64_t current_ = 0;
};

}  // namespace Engine::Video
