/*
 * Drives one music channel over two players. A request by file name goes into NextBgmState, and
 * BGMChange turns it into sound, either within the call or, during a fade-out, from Update once
 * the fade has ended. FadingOut decides between the two: Fadeout raises it, and FinishFade or Stop
 * lowers it. The fade's continuation is moved out of fadeNext_ before it is called, so it runs
 * once.
 */
#include "text_sound/bgm_controller.h"

#include <utility>

#include "engine/loop/frame_loop.h"
#include "engine/rx/observable.h"
#include "tween/transition.h"

namespace ADV::Manager {

BGMController::BGMController(SoundContext& context, std::unique_ptr<Engine::Audio::IIntroLoopPlayer> introLoop,
                             std::unique_ptr<Engine::Audio::IAudioPlayer> plain, std::string name, bool loop)
    : context_(context),
      introLoop_(std::move(introLoop)),
      plain_(std::move(plain)),
      name_(std::move(name)),
      host_(*context.loop) {
  if (plain_) plain_->SetLoop(loop);
}

// The continuation is dropped first, so tearing the channel down cannot call it. The fade's
// callbacks hold `this`, hence the fade ends before the players go.
BGMController::~BGMController() {
  fadeNext_ = nullptr;
  fade_.Dispose();
  host_.Destroy();
}

void BGMController::Play(const std::string& filename) {
  NextBgmState = BGMState{filename, false};
  if (!FadingOut) BGMChange();
}

void BGMController::Play(Engine::Audio::ClipHandle asset) {
  AnnounceStop();
  const std::string name = asset ? asset->Name() : std::string();
  introLoop_->SetVolume(Volume);
  introLoop_->Play(asset, 0);
  BgmState = BGMState{name, false};
  if (asset) Announce(name);
}

void BGMController::BGMChange() {
  BgmState = *NextBgmState;
  NextBgmState.reset();
  if (BgmState.FileName.empty()) return;
  // Kept aside because Play(clip) writes a new BgmState with IsPause false; the Pause at the end
  // restores the flag.
  const bool paused = BgmState.IsPause;
  // Music starts at the group volume, so that music changed under a voice stays lowered.
  if (context_.UsePlainMusic() && plain_) {
    Engine::Audio::ClipHandle clip = context_.LoadClip(BgmState.FileName, false);
    AnnounceStop();
    if (introLoop_->IsPlaying()) introLoop_->StopImmediately();
    plain_->SetClip(clip);
    plain_->SetVolume(Volume);
    plain_->Play();
    if (clip) Announce(BgmState.FileName);
  } else {
    Engine::Audio::ClipHandle clip = context_.LoadClip(BgmState.FileName, true);
    if (!clip) {
      // Silence rather than the old music under a state that names none.
      BgmState = BGMState{};
      StopPlayers();
      return;
    }
    Play(std::move(clip));
  }
  if (paused) Pause();
}

void BGMController::Pause() {
  if (context_.UsePlainMusic() && plain_) {
    plain_->Pause();
  } else {
    introLoop_->Pause(kPauseFadeSeconds);
  }
  BgmState.IsPause = true;
}

void BGMController::UnPause() {
  if (context_.UsePlainMusic() && plain_) {
    plain_->UnPause();
  } else {
    introLoop_->Resume(0);
  }
  BgmState.IsPause = false;
}

void BGMController::Stop() {
  NextBgmState.reset();
  if (FadingOut) {
    // The fade ends here: left running, its end would stop music started after it.
    FadingOut = false;
    fade_.Dispose();
    if (Action next = std::exchange(fadeNext_, nullptr)) next();
  }
  // Comes after the continuation, so music that it has just started goes silent too.
  StopPlayers();
  BgmState = BGMState{};
  NextBgmState.reset();
  FadingOut = false;
}

// Stops both players whatever the current back-end is, as the choice may have changed since the
// music started.
void BGMController::StopPlayers() {
  if (plain_) plain_->Stop();
  introLoop_->StopImmediately();
  AnnounceStop();
}

std::optional<Engine::Rx::Subscription> BGMController::Fadeout(float duration, Action onNext) {
  const std::optional<int> skip = context_.interpreterSkip ? context_.interpreterSkip() : std::nullopt;
  NextBgmState.reset();
  if (FadingOut) {
    if (onNext) onNext();
    return std::nullopt;
  }
  if (!IsSounding()) {
    // Nothing to fade: left to a watch, the channel would hold back the next music a frame,
    // and a fade-out asked for meanwhile would drop it.
    Stop();
    if (onNext) onNext();
    return Engine::Rx::Subscription();
  }
  const bool skipping = skip && *skip >= 0;
  // Raised before the continuation runs: a Play called from it then waits in NextBgmState instead
  // of starting and being faded out at once.
  FadingOut = true;
  if (skipping) {
    if (onNext) onNext();
  } else {
    fadeNext_ = std::move(onNext);
  }
  if (context_.UsePlainMusic() && plain_) {
    FadePlain(duration);
  } else {
    WatchIntroLoop(duration);
  }
  return fade_;
}

void BGMController::FadePlain(float duration) {
  Engine::Rx::Subscription fade =
      Transition::Tween(host_, duration, Transition::EaseType::SIGMOID)
          .Subscribe([this](const float& e) { plain_->SetVolume((1 - e) * Volume); }, [this] { FinishFade(); });
  if (FadingOut) fade_ = fade;
}

void BGMController::WatchIntroLoop(float duration) {
  introLoop_->Stop(duration);
  Engine::FrameLoop& loop = *context_.loop;
  // Shared, so copies of the predicate see one start time. It is set at the first update: if that
  // comes at 10.0 and the duration is 1.5, the watch ends once the time passes 11.5, or sooner if
  // the player falls silent.
  auto start = std::make_shared<std::optional<double>>();
  Engine::Rx::Subscription watch =
      host_.UpdateAsObservable()
          .TakeWhile([this, &loop, start, duration](const double&) {
            if (!*start) *start = loop.Time();
            return loop.Time() - **start <= duration && introLoop_->IsPlaying();
          })
          .Subscribe({}, [this] { FinishFade(); });
  if (FadingOut) fade_ = watch;
}

void BGMController::FinishFade() {
  if (!FadingOut) return;
  // Lowered first, so that Stop below skips its own fade branch and a Play in the continuation
  // starts right away.
  FadingOut = false;
  Action next = std::exchange(fadeNext_, nullptr);
  // Stop would clear NextBgmState, so it is not called while music waits there for Update.
  if (!NextBgmState || NextBgmState->FileName.empty()) Stop();
  introLoop_->StopImmediately();
  if (next) next();
}

void BGMController::LoadSoundState(const BGMState& state) {
  if (state.FileName.empty()) {
    Stop();
  } else {
    Play(state.FileName);
    if (state.IsPause) {
      // Music that waits for a fade-out starts paused when its turn comes.
      if (NextBgmState) {
        NextBgmState->IsPause = true;
      } else {
        Pause();
      }
    }
  }
  BgmState = state;
}

void BGMController::Update() {
  if (!FadingOut && NextBgmState) BGMChange();
}

// During a fade the plain player is left to the tween, which works from Volume itself.
void BGMController::SetVolume(float volume) {
  Volume = volume;
  introLoop_->SetVolume(volume);
  if (plain_ && !FadingOut) plain_->SetVolume(volume);
}

// A plain player standing at a position other than 0 counts even when it is not playing, so a clip
// held part way still gets its fade-out.
bool BGMController::IsSounding() const {
  return introLoop_->IsPlaying() || (plain_ && (plain_->IsPlaying() || plain_->Time() != 0));
}

float BGMController::PlayerVolume() const {
  return context_.UsePlainMusic() && plain_ ? plain_->Volume() : introLoop_->Volume();
}

void BGMController::Announce(const std::string& filename) {
  announced_ = true;
  announcedFile_ = filename;
  context_.Report("start", name_, filename);
}

void BGMController::AnnounceStop() {
  if (!announced_) return;
  announced_ = false;
  context_.Report("stop", name_, announcedFile_);
}

// Reports the stop of music that ran out by itself; silence during a pause or a fade is not taken
// for an end.
void BGMController::CheckEnded() {
  if (announced_ && !BgmState.IsPause && !FadingOut && !IsSounding()) AnnounceStop();
}

}  // namespace ADV::Manager
