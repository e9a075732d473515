// The sound channels of the game screen: music, effects, stream effects and voices, made on the
// mixer in the numbers the layout asks for. It sets the group volumes, lowers the music while a
// voice plays (when the player wants it), and offers what the interpreter, the window and the
// input need: stop-all, voices by file list, the voice query, and the saved music and stream
// effect of channel 0.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/i_mixer.h"
#include "engine/loop/update_handle.h"
#include "engine/rx/subscription.h"
#include "interpreter/game_screen_services.h"
#include "tween/tween_host.h"
#include "text_sound/bgm_controller.h"
#include "text_sound/sound_context.h"
#include "text_sound/sound_controller.h"

namespace Engine::UI {
class ScreenConfig;
}

namespace ADV::Manager {

class SoundManager final : public ISoundManager {
 public:
  // How many channels each group has, and which loop; the game screen's layout says.
  struct Layout {
    int bgmChannels = 3;
    int streamSeChannels = 1;
    int seChannels = 4;
    int voiceChannels = 8;
    bool bgmLoop = true;
    bool streamSeLoop = true;
    // The "sound." keys of a layout's configuration; counts are kept within 1 … 32.
    static Layout Read(const Engine::UI::ScreenConfig& config);
  };
  static constexpr int kMaxChannels = 32;
  static constexpr float kStopAllFadeSeconds = 0.5f;
  static constexpr float kDuckSeconds = 0.1f;
  static constexpr float kRestoreSeconds = 0.2f;
  static constexpr float kDuckedFactor = 0.5f;

  // `context.loop` must be set; the manager's per-frame work (waiting music, the lowering for
  // voices) runs on it.
  SoundManager(Engine::Audio::IMixer& mixer, SoundContext context, const Layout& layout);
  ~SoundManager() override;
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // The channel at that position, or null when the group has no such channel.
  BGMController* GetBGM(int index);
  SoundController* GetSE(int index);
  SoundController* GetStreamSE(int index);
  SoundController* GetVoice(int index);
  int VoiceCount() const { return static_cast<int>(_voices.size()); }

  void SetBGMVolume(float volume);
  void SetSEVolume(float volume);
  void SetStreamSEVolume(float volume);
  void SetVoiceVolume(float volume);
  void UpdateBGMVolume() { SetBGMVolume(context_.Settings().bgmVolume); }
  void UpdateSEVolume() { SetSEVolume(context_.Settings().seVolume); }
  // Stream effects have no volume setting of their own.
  void UpdateStreamSEVolume() { SetStreamSEVolume(context_.Settings().seVolume); }
  void UpdateVoiceVolume() { SetVoiceVolume(context_.Settings().voiceVolume); }

  // ISoundManager
  void StopAll() override;
  void SetVolumes(float bgm, float se, float streamSe, float voice) override;
  BGMState GetBGMState() const override;
  SoundState GetStreamSEState() const override;
  void RestoreBGMState(const BGMState& state) override;
  void RestoreStreamSEState(const SoundState& state) override;
  void PlayVoices(const std::vector<std::string>& voiceFiles) override;
  void StopVoices() override;
  void StopBGM(int channel) override;
  bool IsPlayingVoice() const override;

  bool BGMAdjustFlag = false;

  // Every channel in the order music, stream effects, effects, voices, with its player's volume.
  struct ChannelView {
    std::string name;
    std::string file;
    float volume = 0;
    bool playing = false;
    bool paused = false;
  };
  std::vector<ChannelView> Channels() const;

 private:
  void Update();
  void AdjustBGMForVoices();
  std::vector<std::unique_ptr<SoundController>> MakeChannels(Engine::Audio::IMixer& mixer, const char* prefix,
                                                             int count, bool loop);

  SoundContext context_;
  std::vector<std::unique_ptr<BGMController>> _bgms;
  std::vector<std::unique_ptr<SoundController>> _streamses;
  std::vector<std::unique_ptr<SoundController>> _ses;
  std::vector<std::unique_ptr<SoundController>> _voices;
  ADV::Stage::TweenHost host_;
  Engine::Rx::Subscription duck_;
  Engine::Rx::Subscription restore_;
  Engine::UpdateHandle update_;
};

}  // namespace ADV::Manager
