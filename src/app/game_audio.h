// The sound of a run: the mixer the game plays through, heard through the sound device in a
// window, or rendered offline 800 frames per game frame in a headless run (deterministic, and
// kept for `--audio-out`); and the game's sounds loaded by name from its resources.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/audio/offline_audio.h"

namespace App {

class GameAudio {
 public:
  // `windowed`: the sound device (silent, with one message, when there is none); otherwise
  // offline rendering, keeping what was mixed when `capture`.
  GameAudio(bool windowed, bool capture);
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  Engine::Audio::Mixer& Mixer() { return *mixer_; }
  // After every game frame: the mixer's update, and offline the frame's 800 frames of sound.
  void EndFrame();
  // What was mixed, as a 48 kHz stereo WAV file (32-bit float, or 16-bit with `pcm16`); "" or
  // the message for a file that could not be written.
  std::string WriteCapture(const std::string& path, bool pcm16) const;

  // The sound `name` of the game's resources (music with an intro and a loop when `introLoop`);
  // null, with a message, when it is missing or does not decode.
  static Engine::Audio::ClipHandle LoadClip(std::string_view name, bool introLoop);

 private:
  std::unique_ptr<Engine::Audio::Mixer> mixer_;
  std::unique_ptr<Engine::Audio::AudioDevice> device_;
  std::unique_ptr<Engine::Audio::OfflineAudio> offline_;
};

}  // namespace App
