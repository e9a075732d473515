// One effect, stream-effect or voice channel of the game screen: a player, the group volume
// and the state a save keeps (the file and whether it is paused or only loaded). Sounds by file
// name follow the per-character rules: a muted character's sound is not played, and the
// character's factor scales the group volume.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/i_audio_player.h"
#include "engine/rx/subscription.h"
#include "script/sound_state.h"
#include "tween/tween_host.h"
#include "text_sound/sound_context.h"

namespace ADV::Manager {

class SoundController {
 public:
  using SoundState = ADV::Manager::SoundState;

  // `name` is the channel's name in the trace ("se0", "voice3").
  SoundController(SoundContext& context, std::unique_ptr<Engine::Audio::IAudioPlayer> player, std::string name,
                  bool loop);
  ~SoundController();
  SoundController(const SoundController&) = delete;
  SoundController& operator=(const SoundController&) = delete;

  // Ready to start with Play(): the state says the file, paused.
  void Load(const std::string& filename);
  // Starts what Load loaded, unless its character is muted; a second call finds nothing loaded.
  void Play();
  void Play(const std::string& filename);
  void Play(const std::string& filename, float voiceVolume);
  void Play(Engine::Audio::ClipHandle clip);
  void Play(Engine::Audio::ClipHandle clip, float voiceVolume);
  void Pause();
  // A sound whose character has been muted since it was paused stops instead.
  void UnPause();
  void Stop();
  // Started and not stopped; a paused sound counts.
  bool isPlaying() const;
  // Fades out over `duration`, then stops and calls `onNext`. Starting or stopping a sound on
  // the channel ends a running fade at once (stopped, `onNext` called).
  Engine::Rx::Subscription Fadeout(float duration, Action onNext);
  SoundState GetSoundState() const { return soundState; }
  // Loads the state's file (without playing it) unless the channel holds it already.
  void LoadSoundState(const SoundState& state);

  // The group volume; the sound playing keeps its character's factor.
  void SetVolume(float volume);
  float Volume = 1.0f;
  const std::string& Name() const { return name_; }
  const Engine::Audio::IAudioPlayer& Player() const { return *player_; }
  bool IsFading() const { return fading_; }

 private:
  int CharacterOf(const std::string& filename) const { return context_.CharacterNo(filename); }
  void Start(Engine::Audio::ClipHandle clip, const std::string& filename, float voiceVolume);
  void Announce(const std::string& filename);
  void EndFade();
  void StopPlayer();

  SoundContext& context_;
  std::unique_ptr<Engine::Audio::IAudioPlayer> player_;
  std::string name_;
  ADV::Stage::TweenHost host_;
  SoundState soundState;
  bool isLoaded = false;
  float voiceFactor_ = 1.0f;  // of the sound on the player
  bool announced_ = false;    // the trace has heard of the start and not yet of the stop
  std::string announcedFile_;
  bool fading_ = false;
  Engine::Rx::Subscription fade_;
  Action fadeNext_;

  friend class SoundManager;  // tells the trace of sounds that ran to their end
  void CheckEnded();
};

}  // namespace ADV::Manager
