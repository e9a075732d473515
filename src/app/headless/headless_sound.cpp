/*
 * Keeps the music and stream effect states in place of a device and turns starts and stops into
 * listener calls. A restored state is what the getters return until the next restore or StopAll.
 */
#include "app/headless/headless_sound.h"

namespace App {

void HeadlessSound::StopAll() {
  // Told before the states are reset below, while the file names are still there.
  if (!bgm_.FileName.empty()) listener_("stop", "bgm", bgm_.FileName);
  if (!streamSe_.FileName.empty()) listener_("stop", "streamse", streamSe_.FileName);
  bgm_ = {};
  streamSe_ = {};
}

void HeadlessSound::SetVolumes(float bgm, float se, float streamSe, float voice) {
  volumes_ = Volumes{bgm, se, streamSe, voice};
}

void HeadlessSound::RestoreBGMState(const ADV::Manager::BGMState& state) {
  bgm_ = state;
  if (!state.FileName.empty()) listener_("start", "bgm", state.FileName);
}

void HeadlessSound::RestoreStreamSEState(const ADV::Manager::SoundState& state) {
  streamSe_ = state;
  if (!state.FileName.empty()) listener_("start", "streamse", state.FileName);
}

void HeadlessSound::PlayVoices(const std::vector<std::string>& files) {
  for (const std::string& file : files) listener_("start", "voice", file);
}

}  // namespace App
