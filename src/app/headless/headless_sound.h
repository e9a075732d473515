// The sound manager of a headless run: no device; it keeps the state a save and the state
// dump need and tells the trace when sounds start and stop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "interpreter/game_screen_services.h"

namespace App {

class HeadlessSound : public ADV::Manager::ISoundManager {
 public:
  using Listener = std::function<void(const std::string& what, const std::string& channel,
                                      const std::string& file)>;
  explicit HeadlessSound(Listener listener) : listener_(std::move(listener)) {}

  void StopAll() override;
  void SetVolumes(float bgm, float se, float streamSe, float voice) override;
  ADV::Manager::BGMState GetBGMState() const override { return bgm_; }
  ADV::Manager::SoundState GetStreamSEState() const override { return streamSe_; }
  void RestoreBGMState(const ADV::Manager::BGMState& state) override;
  void RestoreStreamSEState(const ADV::Manager::SoundState& state) override;
  void PlayVoices(const std::vector<std::string>& files) override;
  bool IsPlayingVoice() const override { return false; }

  struct Volumes {
    float bgm = 0, se = 0, streamSe = 0, voice = 0;
  };
  const Volumes& CurrentVolumes() const { return volumes_; }

 private:
  Listener listener_;
  ADV::Manager::BGMState bgm_;
  ADV::Manager::SoundState streamSe_;
  Volumes volumes_;
};

}  // namespace App
