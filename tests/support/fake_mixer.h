// A mixer that sounds nothing and remembers what each player was told: the clip, the volume,
// loop, pause, the transport, and for intro/loop players the fade times. A sound "ends" when a
// test says so. Clips are named stand-ins that decode nothing.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/i_mixer.h"
#include "engine/core/log.h"

namespace TestSupport {

class FakeClip final : public Engine::Audio::AudioClip {
 public:
  explicit FakeClip(std::string name) : AudioClip(std::move(name), {}, 48000, std::nullopt) {}
  std::unique_ptr<Engine::Audio::IAudioDecoder> OpenDecoder() const override { return nullptr; }
};

class FakePlayer final : public Engine::Audio::IAudioPlayer {
 public:
  void SetClip(Engine::Audio::ClipHandle clip) override {
    clip_ = std::move(clip);
    playing = paused = false;
    ++clipsSet;
  }
  const Engine::Audio::ClipHandle& Clip() const override { return clip_; }
  void SetVolume(float v) override { volume = v; }
  float Volume() const override { return volume; }
  void SetPan(float p) override { pan = p; }
  void SetLoop(bool l) override { loop = l; }
  bool Loop() const override { return loop; }
  void Play() override {
    if (!clip_) return;
    playing = true;
    paused = false;
    ++plays;
  }
  void Pause() override {
    if (playing) paused = true;
    playing = false;
  }
  void UnPause() override {
    if (paused) playing = true;
    paused = false;
  }
  void Stop() override { playing = paused = false; }
  bool IsPlaying() const override { return playing; }
  double Time() const override { return playing || paused ? 0.25 : 0.0; }
  // The sound ran to its end.
  void End() { playing = paused = false; }
  std::string File() const { return clip_ ? clip_->Name() : std::string(); }

  float volume = 1, pan = 0;
  bool loop = false, playing = false, paused = false;
  int plays = 0, clipsSet = 0;

 private:
  Engine::Audio::ClipHandle clip_;
};

class FakeIntroLoopPlayer final : public Engine::Audio::IIntroLoopPlayer {
 public:
  void SetVolume(float v) override { volume = v; }
  float Volume() const override { return volume; }
  void Play(Engine::Audio::ClipHandle c, float fadeIn) override {
    clip = std::move(c);
    playing = true;
    paused = false;
    fadeInSeconds = fadeIn;
    ++plays;
  }
  // The fade-out runs until the test ends it, as a mixer's would for its time.
  void Stop(float fadeOut) override { fadeOutSeconds = fadeOut; }
  void StopImmediately() override {
    playing = paused = false;
    ++immediateStops;
  }
  void Pause(float fade) override {
    if (playing) paused = true;
    playing = false;
    pauseFadeSeconds = fade;
  }
  void Resume(float fade) override {
    if (paused) playing = true;
    paused = false;
    resumeFadeSeconds = fade;
  }
  bool IsPlaying() const override { return playing; }
  std::string File() const { return clip && playing ? clip->Name() : std::string(); }

  Engine::Audio::ClipHandle clip;
  float volume = 1, fadeInSeconds = -1, fadeOutSeconds = -1, pauseFadeSeconds = -1, resumeFadeSeconds = -1;
  bool playing = false, paused = false;
  int plays = 0, immediateStops = 0;
};

class FakeMixer final : public Engine::Audio::IMixer {
 public:
  std::unique_ptr<Engine::Audio::IAudioPlayer> CreatePlayer() override {
    auto player = std::make_unique<FakePlayer>();
    players.push_back(player.get());
    return player;
  }
  std::unique_ptr<Engine::Audio::IIntroLoopPlayer> CreateIntroLoopPlayer() override {
    auto player = std::make_unique<FakeIntroLoopPlayer>();
    introLoopPlayers.push_back(player.get());
    return player;
  }
  std::unique_ptr<Engine::Audio::IAudioStream> CreateStream(Engine::Audio::AudioFormat) override { return nullptr; }
  void Update() override { ++updates; }

  // Players in the order the channels were made (each music channel takes an intro/loop player
  // and a plain one, then come stream effects, effects and voices).
  std::vector<FakePlayer*> players;
  std::vector<FakeIntroLoopPlayer*> introLoopPlayers;
  int updates = 0;
};

// Every name is an asset except those in `missing`, which are logged as the game's loader logs them.
struct FakeClips {
  std::set<std::string, std::less<>> missing;
  std::vector<std::string> loaded;  // "name" or "name (intro/loop)", in order
  Engine::Audio::ClipHandle Load(std::string_view name, bool introLoop) {
    loaded.push_back(std::string(name) + (introLoop ? " (intro/loop)" : ""));
    if (missing.contains(name)) {
      Engine::Log::Here(Engine::Log::Level::Warning, "sound not found: " + std::string(name));
      return nullptr;
    }
    return std::make_shared<FakeClip>(std::string(name));
  }
};

}  // namespace TestSupport
