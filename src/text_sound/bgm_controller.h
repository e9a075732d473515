// One music channel of the game screen. Music plays on one of two back-ends, chosen at every
// operation: a plain clip on the plain player while the external resource folder is in use,
// otherwise an intro/loop track. Music asked for during a fade-out waits for its end; the state
// of channel 0 goes into every log entry.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/i_audio_player.h"
#include "engine/audio/i_intro_loop_player.h"
#include "engine/rx/subscription.h"
#include "script/sound_state.h"
#include "tween/tween_host.h"
#include "text_sound/sound_context.h"

namespace ADV::Manager {

class BGMController {
 public:
  using BGMState = ADV::Manager::BGMState;
  static constexpr float kPauseFadeSeconds = 0.055f;

  // `name` is the channel's name in the trace ("bgm0"); `loop` is for plain clips.
  BGMController(SoundContext& context, std::unique_ptr<Engine::Audio::IIntroLoopPlayer> introLoop,
                std::unique_ptr<Engine::Audio::IAudioPlayer> plain, std::string name, bool loop);
  ~BGMController();
  BGMController(const BGMController&) = delete;
  BGMController& operator=(const BGMController&) = delete;

  // Changes the music now, or at the end of the fade-out that is running.
  void Play(const std::string& filename);
  // An intro/loop track at the group volume, without a fade-in.
  void Play(Engine::Audio::ClipHandle asset);
  void Pause();
  void UnPause();
  // Silence at once; music waiting for a fade-out is dropped and a running fade ends (its
  // continuation runs).
  void Stop();
  // Fades the music out over `duration` and stops it, unless music waits to follow. `onNext`
  // runs at the end, or at once while the player skips or the interpreter rebuilds a position;
  // during another fade-out it runs at once and that fade goes on (none is returned then). A
  // silent channel stops and continues at once.
  std::optional<Engine::Rx::Subscription> Fadeout(float duration, Action onNext);
  BGMState GetBGMState() const { return BgmState; }
  // Starts the state's music again (paused if it was), or stops the channel for an empty one.
  void LoadSoundState(const BGMState& state);
  // Once a frame: music waiting while no fade-out runs starts.
  void Update();

  // The group volume, for both players.
  void SetVolume(float volume);
  float Volume = 1.0f;
  BGMState BgmState;
  std::optional<BGMState> NextBgmState;
  bool FadingOut = false;

  const std::string& Name() const { return name_; }
  const Engine::Audio::IIntroLoopPlayer& IntroLoopPlayer() const { return *introLoop_; }
  const Engine::Audio::IAudioPlayer* PlainPlayer() const { return plain_.get(); }
  // What the channel sounds now: the file, and whether a player has it going.
  bool IsSounding() const;
  // The volume of the player the music is on now.
  float PlayerVolume() const;

 private:
  void BGMChange();
  void FadePlain(float duration);
  void WatchIntroLoop(float duration);
  void FinishFade();
  void StopPlayers();
  void Announce(const std::string& filename);
  void AnnounceStop();

  SoundContext& context_;
  std::unique_ptr<Engine::Audio::IIntroLoopPlayer> introLoop_;
  std::unique_ptr<Engine::Audio::IAudioPlayer> plain_;
  std::string name_;
  ADV::Stage::TweenHost host_;
  Engine::Rx::Subscription fade_;
  Action fadeNext_;  // the fade's continuation while it has not been called
  bool announced_ = false;
  std::string announcedFile_;

  friend class SoundManager;  // tells the trace of music that ran to its end
  void CheckEnded();
};

}  // namespace ADV::Manager
