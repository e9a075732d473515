// The sound of a run: the mixer the game plays through, heard through the sound device in a
// window (what the device pulled kept for `--audio-out`), or rendered offline 800 frames per game
// frame in a headless run (deterministic, and kept for `--audio-out`); and the game's sounds
// loaded by name from its resources. The device is opened on a thread of its own (finding that
// there is none can take a tenth of a second), so the first frame does not wait for it: the mixer
// keeps what the game asks of it until the device pulls.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_capture.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/audio/offline_audio.h"

namespace App {

class GameAudio {
 public:
  // A windowed capture without a frame limit keeps this much (about 110 MB).
  static constexpr std::int64_t kDefaultCaptureFrames = std::int64_t(Engine::Audio::Mixer::kSampleRate) * 5 * 60;

  // `windowed`: the sound device (silent, with one message, when there is none); otherwise
  // offline rendering. With `capture` what was mixed is kept: offline all of it, from the device
  // at most `captureFrames` frames.
  GameAudio(bool windowed, bool capture, std::int64_t captureFrames = kDefaultCaptureFrames);
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  Engine::Audio::Mixer& Mixer() { return *mixer_; }
  // After every game frame: the mixer's update, and offline the frame's 800 frames of sound.
  void EndFrame();
  // What was mixed, as a 48 kHz stereo WAV file (32-bit float, or 16-bit with `pcm16`); "" or
  // the message for a file that could not be written. A window's device is closed first, so the
  // run's sound ends here.
  std::string WriteCapture(const std::string& path, bool pcm16);

  // How many frames a windowed capture keeps: a run of `gameFrames` game frames and some seconds
  // for the device's start and lead, at most half an hour (about 700 MB); five minutes when the
  // run has no frame limit (-1).
  static std::int64_t WindowedCaptureFrames(std::int64_t gameFrames);

  // The sound `name` of the game's resources (music with an intro and a loop when `introLoop`);
  // null, with a message, when it is missing or does not decode.
  static Engine::Audio::ClipHandle LoadClip(std::string_view name, bool introLoop);

 private:
  // The device once it is open (at once with `wait`), and its notice logged here.
  void TakeDevice(bool wait);

  std::unique_ptr<Engine::Audio::Mixer> mixer_;
  std::unique_ptr<Engine::Audio::AudioCapture> deviceCapture_;
  std::unique_ptr<Engine::Audio::AudioDevice> device_;
  std::future<std::unique_ptr<Engine::Audio::AudioDevice>> opening_;
  bool toldCaptureFull_ = false;
  std::unique_ptr<Engine::Audio::OfflineAudio> offline_;
};

}  // namespace App
