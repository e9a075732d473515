/*
 * Builds the channel groups on the mixer and runs them from one per-frame update, which advances
 * the music, adjusts its level to the voices and then reports sounds that have ended. The sound
 * channels hold a reference to context_, which is declared before them and so outlives them. Group
 * volumes come from the player's settings at construction and reach the channels through the group
 * setters, which the lowering for voices also uses for the music. Saving and restoring concern the
 * first music and the first stream-effect channel.
 */
#include "text_sound/sound_manager.h"

#include <algorithm>

#include "engine/ui/screen_config.h"
#include "tween/transition.h"

namespace ADV::Manager {

SoundManager::Layout SoundManager::Layout::Read(const Engine::UI::ScreenConfig& config) {
  Layout layout;
  const auto count = [&config](const char* key, int fallback) {
    // A configured 0 becomes 1 and 40 becomes 32. The lower bound matters because the save and
    // restore methods call front() on the music and stream-effect groups, which needs at least one
    // channel.
    return std::clamp(config.GetInt(key, fallback), 1, kMaxChannels);
  };
  layout.bgmChannels = count("sound.bgmChannels", layout.bgmChannels);
  layout.streamSeChannels = count("sound.streamSeChannels", layout.streamSeChannels);
  layout.seChannels = count("sound.seChannels", layout.seChannels);
  layout.voiceChannels = count("sound.voiceChannels", layout.voiceChannels);
  layout.bgmLoop = config.GetBool("sound.bgmLoop", layout.bgmLoop);
  layout.streamSeLoop = config.GetBool("sound.streamSeLoop", layout.streamSeLoop);
  return layout;
}

// The loop is read through context_, since the parameter has been moved from by then. This relies
// on context_ being declared before host_.
SoundManager::SoundManager(Engine::Audio::IMixer& mixer, SoundContext context, const Layout& layout)
    : context_(std::move(context)), host_(*context_.loop) {
  // Before the channels' fades: music waiting for a fade-out starts the frame after it ends.
  update_ = context_.loop->AddUpdate([this] { Update(); });
  // Clamped again because a Layout can also be filled in by hand, without going through Read.
  for (int i = 0; i < std::clamp(layout.bgmChannels, 1, kMaxChannels); ++i) {
    _bgms.push_back(std::make_unique<BGMController>(context_, mixer.CreateIntroLoopPlayer(), mixer.CreatePlayer(),
                                                    "bgm" + std::to_string(i), layout.bgmLoop));
  }
  _streamses = MakeChannels(mixer, "streamse", layout.streamSeChannels, layout.streamSeLoop);
  _ses = MakeChannels(mixer, "se", layout.seChannels, false);
  _voices = MakeChannels(mixer, "voice", layout.voiceChannels, false);
  const PlaySettings& settings = context_.Settings();
  SetVolumes(settings.bgmVolume, settings.seVolume, settings.seVolume, settings.voiceVolume);
}

SoundManager::~SoundManager() {
  // The steps of both fades write to the music channels, so they are ended while those channels
  // still exist.
  duck_.Dispose();
  restore_.Dispose();
  host_.Destroy();
}

std::vector<std::unique_ptr<SoundController>> SoundManager::MakeChannels(Engine::Audio::IMixer& mixer,
                                                                         const char* prefix, int count, bool loop) {
  std::vector<std::unique_ptr<SoundController>> channels;
  // The index completes the channel's name: the prefix "se" with a count of 4 gives "se0" to
  // "se3".
  for (int i = 0; i < std::clamp(count, 1, kMaxChannels); ++i) {
    channels.push_back(
        std::make_unique<SoundController>(context_, mixer.CreatePlayer(), prefix + std::to_string(i), loop));
  }
  return channels;
}

namespace {
// With four channels, indices 0 to 3 give a channel, while -1 and 4 give null. The vector keeps
// ownership, so the pointer is valid only as long as the manager lives.
template <class T>
T* At(const std::vector<std::unique_ptr<T>>& channels, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= channels.size()) return nullptr;
  return channels[static_cast<std::size_t>(index)].get();
}
}  // namespace

BGMController* SoundManager::GetBGM(int index) { return At(_bgms, index); }
SoundController* SoundManager::GetSE(int index) { return At(_ses, index); }
SoundController* SoundManager::GetStreamSE(int index) { return At(_streamses, index); }
SoundController* SoundManager::GetVoice(int index) { return At(_voices, index); }

void SoundManager::SetBGMVolume(float volume) {
  for (auto& channel : _bgms) channel->SetVolume(volume);
}
void SoundManager::SetSEVolume(float volume) {
  for (auto& channel : _ses) channel->SetVolume(volume);
}
void SoundManager::SetStreamSEVolume(float volume) {
  for (auto& channel : _streamses) channel->SetVolume(volume);
}
void SoundManager::SetVoiceVolume(float volume) {
  for (auto& channel : _voices) channel->SetVolume(volume);
}

void SoundManager::SetVolumes(float bgm, float se, float streamSe, float voice) {
  SetBGMVolume(bgm);
  SetSEVolume(se);
  SetStreamSEVolume(streamSe);
  SetVoiceVolume(voice);
}

// Music fades out over half a second with nothing to follow it, while the other groups are cut at
// once. A channel that was already fading still gets its onNext called by Stop.
void SoundManager::StopAll() {
  for (auto& channel : _bgms) channel->Fadeout(kStopAllFadeSeconds, nullptr);
  for (auto& channel : _streamses) channel->Stop();
  for (auto& channel : _ses) channel->Stop();
  for (auto& channel : _voices) channel->Stop();
}

BGMState SoundManager::GetBGMState() const {
  // Music waiting for a fade-out is what a save made now must bring back.
  const BGMController& channel = *_bgms.front();
  return channel.NextBgmState ? *channel.NextBgmState : channel.GetBGMState();
}
SoundState SoundManager::GetStreamSEState() const { return _streamses.front()->GetSoundState(); }

void SoundManager::RestoreBGMState(const BGMState& state) { _bgms.front()->LoadSoundState(state); }

void SoundManager::RestoreStreamSEState(const SoundState& state) {
  SoundController& channel = *_streamses.front();
  // This only loads the file, so a newly loaded one needs the Play() below, which still obeys the
  // mute rule. If the channel is already sounding the saved file, it carries on without a restart.
  channel.LoadSoundState(state);
  // A stream effect that was sounding when the position was saved sounds again.
  if (!state.FileName.empty() && !state.IsPause && !channel.isPlaying()) channel.Play();
}

// File i goes to voice i. With eight voices and ten files the last two are dropped, and with fewer
// files the remaining voices keep what they are playing. A muted character's file leaves its
// channel untouched.
void SoundManager::PlayVoices(const std::vector<std::string>& voiceFiles) {
  for (std::size_t i = 0; i < voiceFiles.size() && i < _voices.size(); ++i) _voices[i]->Play(voiceFiles[i]);
}

void SoundManager::StopVoices() {
  for (auto& channel : _voices) channel->Stop();
}

void SoundManager::StopBGM(int channel) {
  if (BGMController* bgm = GetBGM(channel)) bgm->Stop();
}

// A paused voice counts as playing, so the music stays lowered while it waits.
bool SoundManager::IsPlayingVoice() const {
  return std::any_of(_voices.begin(), _voices.end(), [](const auto& channel) { return channel->isPlaying(); });
}

void SoundManager::Update() {
  for (auto& channel : _bgms) channel->Update();
  // The voice query and the voices' CheckEnded both read isPlaying(), so the update that finds the
  // last voice over can start raising the music and report the stop together.
  AdjustBGMForVoices();
  for (auto& channel : _bgms) channel->CheckEnded();
  for (auto& channel : _streamses) channel->CheckEnded();
  for (auto& channel : _ses) channel->CheckEnded();
  for (auto& channel : _voices) channel->CheckEnded();
}

// BGMAdjustFlag remembers which way the music was last sent, so a fade starts only when voices
// begin or end. Without it, each frame of a voice would start another tween.
void SoundManager::AdjustBGMForVoices() {
  if (!context_.Settings().bgmAutoAdjust) return;
  const bool voice = IsPlayingVoice();
  // The two fades do not cancel each other: the later one ends last and has the last word.
  if (voice && !BGMAdjustFlag) {
    BGMAdjustFlag = true;
    duck_ = Transition::Tween(host_, kDuckSeconds, Transition::EaseType::SIGMOID)
                .Subscribe([this](const float& e) { SetBGMVolume((1 - kDuckedFactor * e) * context_.Settings().bgmVolume); },
                           [this] { SetBGMVolume(kDuckedFactor * context_.Settings().bgmVolume); });
  } else if (!voice && BGMAdjustFlag) {
    BGMAdjustFlag = false;
    restore_ =
        Transition::Tween(host_, kRestoreSeconds, Transition::EaseType::SIGMOID)
            .Subscribe([this](const float& e) {
                         // The way back starts from the lowered level: at a music volume of 0.8 it
                         // goes from 0.4 through 0.6 at e = 0.5 to 0.8.
                         SetBGMVolume((kDuckedFactor + (1 - kDuckedFactor) * e) * context_.Settings().bgmVolume);
                       },
                       [this] { SetBGMVolume(context_.Settings().bgmVolume); });
  }
}

// Returns copies taken at the moment of the call. The volume is the player's own, so fades, the
// lowering for voices and a character's factor show in it. A sound effect that ran out still has
// its file name here, so the playing flag tells whether it sounds.
std::vector<SoundManager::ChannelView> SoundManager::Channels() const {
  std::vector<ChannelView> out;
  for (const auto& c : _bgms) {
    out.push_back({c->Name(), c->GetBGMState().FileName, c->PlayerVolume(), c->IsSounding(), c->GetBGMState().IsPause});
  }
  const auto add = [&out](const std::vector<std::unique_ptr<SoundController>>& group) {
    for (const auto& c : group) {
      out.push_back(
          {c->Name(), c->GetSoundState().FileName, c->Player().Volume(), c->isPlaying(), c->GetSoundState().IsPause});
    }
  };
  add(_streamses);
  add(_ses);
  add(_voices);
  return out;
}

}  // namespace ADV::Manager
