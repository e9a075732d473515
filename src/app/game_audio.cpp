#include "app/game_audio.h"

#include "engine/audio/open_clip.h"
#include "engine/audio/wav_writer.h"
#include "engine/core/log.h"
#include "persist/asset_types.h"
#include "persist/resource_manager.h"

namespace App {

namespace {

template <typename Asset>
Engine::Audio::ClipHandle Load(std::string_view name) {
  auto found = ResourceManager::LoadResource<Asset>(name);
  std::optional<Asset> asset = std::move(found).Asset();
  if (!asset) {
    Engine::Log::Warning("sound not found: " + std::string(name));
    return nullptr;
  }
  // Named as the game asked for it: the name is what a save keeps and what the character
  // patterns are matched against, not the file's path.
  return Engine::Audio::OpenClip(std::move(asset->bytes), std::string(name));
}

}  // namespace

GameAudio::GameAudio(bool windowed, bool capture) : mixer_(std::make_unique<Engine::Audio::Mixer>()) {
  if (windowed) {
    device_ = std::make_unique<Engine::Audio::AudioDevice>(*mixer_);
  } else {
    offline_ = std::make_unique<Engine::Audio::OfflineAudio>(*mixer_, capture);
  }
}

// The device stops pulling before the mixer goes.
GameAudio::~GameAudio() { device_.reset(); }

void GameAudio::EndFrame() {
  if (offline_) {
    offline_->RenderFrame();
  } else {
    mixer_->Update();
  }
}

std::string GameAudio::WriteCapture(const std::string& path, bool pcm16) const {
  if (!offline_) return "--audio-out needs a headless run";
  const auto type = pcm16 ? Engine::Audio::WavSampleType::Pcm16 : Engine::Audio::WavSampleType::Float32;
  if (!Engine::Audio::WavWriter::WriteFile(path, offline_->Captured(), Engine::Audio::Mixer::kSampleRate,
                                           Engine::Audio::Mixer::kChannels, type)) {
    return "cannot write the audio file " + path;
  }
  return {};
}

Engine::Audio::ClipHandle GameAudio::LoadClip(std::string_view name, bool introLoop) {
  return introLoop ? Load<ADV::Manager::IntroLoopMusicAsset>(name) : Load<ADV::Manager::AudioClipAsset>(name);
}

}  // namespace App
