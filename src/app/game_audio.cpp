/*
 * Carries a run's sound from the mixer either to the sound device or to an offline renderer, and
 * writes what was kept as a WAV file. In a window the device opens on another thread and is
 * collected through TakeDevice: EndFrame only polls for it, while writing the capture and
 * destruction wait for it. Offline there is no thread, and each EndFrame call renders one game
 * frame of sound.
 */
#include "app/game_audio.h"

#include <algorithm>
#include <chrono>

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
    Engine::Log::Here(Engine::Log::Level::Warning,
                      "sound not found: " + std::string(name) + " (" + ResourceManager::Tried<Asset>(name) + ")");
    return nullptr;
  }
  // Named as the game asked for it: the name is what a save keeps and what the character
  // patterns are matched against, not the file's path.
  return Engine::Audio::OpenClip(std::move(asset->bytes), std::string(name));
}

}  // namespace

GameAudio::GameAudio(bool windowed, bool capture, std::int64_t captureFrames)
    : mixer_(std::make_unique<Engine::Audio::Mixer>()) {
  if (windowed) {
    if (capture) {
      deviceCapture_ = std::make_unique<Engine::Audio::AudioCapture>(captureFrames, Engine::Audio::Mixer::kChannels);
    }
    // The task holds raw pointers to the mixer and the capture, so both must outlive it; that is
    // why the destructor waits for it. Notice::Keep leaves the device's message in place until
    // TakeDevice logs it on the caller's thread.
    opening_ = std::async(std::launch::async, [mixer = mixer_.get(), capture = deviceCapture_.get()] {
      return std::make_unique<Engine::Audio::AudioDevice>(*mixer, capture, Engine::Audio::AudioDevice::Notice::Keep);
    });
  } else {
    offline_ = std::make_unique<Engine::Audio::OfflineAudio>(*mixer_, capture);
  }
}

// The device stops pulling before the mixer goes.
GameAudio::~GameAudio() {
  TakeDevice(true);
  device_.reset();
}

void GameAudio::TakeDevice(bool wait) {
  // The future is invalid offline and again after get() below, so later calls return here and the
  // device is taken, and its notice logged, at most once.
  if (!opening_.valid()) return;
  if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  device_ = opening_.get();
  if (const std::string notice = device_->TakeNotice(); !notice.empty()) Engine::Log::Warning(notice);
}

void GameAudio::EndFrame() {
  if (offline_) {
    offline_->RenderFrame();
    return;
  }
  TakeDevice(false);
  if (deviceCapture_ && deviceCapture_->Full() && !toldCaptureFull_) {
    toldCaptureFull_ = true;
    Engine::Log::Info("--audio-out keeps the first " +
                      std::to_string(deviceCapture_->CapacityFrames() / Engine::Audio::Mixer::kSampleRate) +
                      " s of sound; the rest is not written");
  }
}

std::string GameAudio::WriteCapture(const std::string& path, bool pcm16) {
  std::span<const float> samples;
  if (offline_) {
    samples = offline_->Captured();
  } else if (deviceCapture_) {
    // An opening still under way has to finish first: otherwise the device could start after the
    // reset below and write into the samples while they are being saved.
    TakeDevice(true);
    device_.reset();  // the callback no longer writes into the capture
    samples = deviceCapture_->Samples();
  } else {
    return "nothing was captured for --audio-out";
  }
  const auto type = pcm16 ? Engine::Audio::WavSampleType::Pcm16 : Engine::Audio::WavSampleType::Float32;
  if (!Engine::Audio::WavWriter::WriteFile(path, samples, Engine::Audio::Mixer::kSampleRate,
                                           Engine::Audio::Mixer::kChannels, type)) {
    return "cannot write the audio file " + path;
  }
  return {};
}

std::int64_t GameAudio::WindowedCaptureFrames(std::int64_t gameFrames) {
  constexpr std::int64_t kMarginSeconds = 10;
  constexpr std::int64_t kMostSeconds = 30 * 60;
  if (gameFrames < 0) return kDefaultCaptureFrames;
  // The division drops a part second, which the 1 makes up for: 90 game frames give 1 + 1 + 10 =
  // 12 seconds, or 576000 frames at 48 kHz.
  const std::int64_t seconds = std::min(gameFrames / 60 + 1 + kMarginSeconds, kMostSeconds);
  return seconds * Engine::Audio::Mixer::kSampleRate;
}

Engine::Audio::ClipHandle GameAudio::LoadClip(std::string_view name, bool introLoop) {
  return introLoop ? Load<ADV::Manager::IntroLoopMusicAsset>(name) : Load<ADV::Manager::AudioClipAsset>(name);
}

}  // namespace App
