/*
 * Drives one player through loading, playing, pausing, fading and stopping, and keeps the state
 * that a save reads. The player's level is the group volume times voiceFactor_, and a fade scales
 * that product down. Load, the starts by name or clip, and Stop go through EndFade first, so a
 * pending onNext runs before the channel changes hands. announced_ pairs each reported start with
 * a single stop.
 */
#include "text_sound/sound_controller.h"

#include <utility>

#include "tween/transition.h"

namespace ADV::Manager {

SoundController::SoundController(SoundContext& context, std::unique_ptr<Engine::Audio::IAudioPlayer> player,
                                 std::string name, bool loop)
    : context_(context), player_(std::move(player)), name_(std::move(name)), host_(*context.loop) {
  player_->SetLoop(loop);
}

SoundController::~SoundController() {
  // Going away with the screen: nobody is left to hear the end of a fade.
  fadeNext_ = nullptr;
  fade_.Dispose();
  host_.Destroy();
}

void SoundController::Load(const std::string& filename) {
  // The fade has to end first, because StopPlayer clears the file name and isLoaded, which would
  // wipe what is set below.
  EndFade();
  if (announced_) {
    announced_ = false;
    context_.Report("stop", name_, announcedFile_);
  }
  player_->SetClip(context_.LoadClip(filename, false));
  voiceFactor_ = 1.0f;
  player_->SetVolume(Volume);
  soundState = SoundState{filename, true};
  isLoaded = true;
}

void SoundController::Play() {
  if (!isLoaded) return;
  // The load is spent even when the character turns out to be muted.
  isLoaded = false;
  const int character = CharacterOf(soundState.FileName);
  if (context_.IsMute(character)) return;
  voiceFactor_ = context_.VoiceFactor(character);
  player_->SetVolume(Volume * voiceFactor_);
  player_->Play();
  if (player_->Clip()) Announce(soundState.FileName);
}

void SoundController::Play(const std::string& filename) {
  const int character = CharacterOf(filename);
  // Returning ahead of EndFade leaves the channel as it is: a muted character's line does not cut
  // off what is playing.
  if (context_.IsMute(character)) return;
  Play(filename, context_.VoiceFactor(character));
}

void SoundController::Play(const std::string& filename, float voiceVolume) {
  EndFade();
  Start(context_.LoadClip(filename, false), filename, voiceVolume);
}

void SoundController::Play(Engine::Audio::ClipHandle clip) {
  const int character = CharacterOf(clip ? clip->Name() : std::string());
  if (context_.IsMute(character)) return;
  Play(std::move(clip), context_.VoiceFactor(character));
}

void SoundController::Play(Engine::Audio::ClipHandle clip, float voiceVolume) {
  EndFade();
  // The name is read before the handle is moved from.
  const std::string filename = clip ? clip->Name() : std::string();
  Start(std::move(clip), filename, voiceVolume);
}

// Callers end any fade beforehand. A null clip is still recorded in the state under its file name,
// but no start is reported for it.
void SoundController::Start(Engine::Audio::ClipHandle clip, const std::string& filename, float voiceVolume) {
  if (announced_) {
    announced_ = false;
    context_.Report("stop", name_, announcedFile_);
  }
  player_->SetClip(clip);
  voiceFactor_ = voiceVolume;
  player_->SetVolume(Volume * voiceVolume);
  player_->Play();
  soundState = SoundState{filename, false};
  isLoaded = false;
  if (clip) Announce(filename);
}

void SoundController::Announce(const std::string& filename) {
  announced_ = true;
  announcedFile_ = filename;
  context_.Report("start", name_, filename);
}

void SoundController::Pause() {
  player_->Pause();
  soundState.IsPause = true;
}

void SoundController::UnPause() {
  if (context_.IsMute(CharacterOf(soundState.FileName))) {
    Stop();
    return;
  }
  player_->UnPause();
  soundState.IsPause = false;
}

void SoundController::Stop() {
  EndFade();
  // This covers a channel that was not fading, and also stops a sound that the fade's onNext has
  // just started.
  StopPlayer();
}

void SoundController::StopPlayer() {
  player_->Stop();
  if (announced_) {
    announced_ = false;
    context_.Report("stop", name_, announcedFile_);
  }
  soundState.FileName.clear();
  soundState.IsPause = false;
  // Nothing is left for Play() to start.
  isLoaded = false;
}

bool SoundController::isPlaying() const { return player_->Time() != 0 || player_->IsPlaying(); }

Engine::Rx::Subscription SoundController::Fadeout(float duration, Action onNext) {
  EndFade();
  fading_ = true;
  fadeNext_ = std::move(onNext);
  Engine::Rx::Subscription fade =
      Transition::Tween(host_, duration, Transition::EaseType::SIGMOID)
          .Subscribe([this](const float& e) { player_->SetVolume((1 - e) * Volume * voiceFactor_); },
                     [this] { EndFade(); });
  // A tween that completes while subscribing has already run EndFade, so its finished subscription
  // is not kept.
  if (fading_) fade_ = fade;
  return fade;
}

// fading_ is cleared and fadeNext_ emptied before the callback runs, so onNext may start a sound
// or another fade on this channel without re-entering this one. It finds the player already
// stopped.
void SoundController::EndFade() {
  if (!fading_) return;
  fading_ = false;
  fade_.Dispose();
  StopPlayer();
  if (Action next = std::exchange(fadeNext_, nullptr)) next();
}

void SoundController::LoadSoundState(const SoundState& state) {
  if (state.FileName.empty()) {
    Stop();
  } else if (state.FileName != soundState.FileName) {
    Load(state.FileName);
  }
  // Load marks the state as paused; the saved flag replaces that here. A file the channel already
  // holds is not reloaded.
  soundState = state;
}

void SoundController::SetVolume(float volume) {
  Volume = volume;
  // A fade picks the new level up at its next step.
  if (!fading_) player_->SetVolume(volume * voiceFactor_);
}

// Catches a sound that ran out by itself. The state keeps its file name, unlike after Stop.
void SoundController::CheckEnded() {
  if (!announced_ || isPlaying()) return;
  announced_ = false;
  context_.Report("stop", name_, announcedFile_);
}

}  // namespace ADV::Manager
