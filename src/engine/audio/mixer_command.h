// What the main thread asks of one mixer channel, as it travels to the audio thread, and what
// the audio thread hands back to be freed on the main thread (so the callback never frees).
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace Engine::Audio {

class MixerChannel;

enum class CommandType : std::uint8_t {
  Attach,  // the channel joins the mix
  Detach,  // the channel leaves the mix and comes back as garbage
  Start,   // `decoder` from its frame 0, fading in over `frames`
  Stop,    // fade out over `frames`, then stop
  Pause,   // fade out over `frames`, then hold the position
  Resume,  // go on, fading in over `frames`
  SetGain, // `volume` and `pan`, ramped
  SetLoop, // `loop` on or off
};

struct MixerCommand {
  CommandType type = CommandType::SetGain;
  MixerChannel* channel = nullptr;
  IAudioDecoder* decoder = nullptr;  // Start: owned by the command until the channel takes it
  AudioFormat format;                // Start: the decoder's format
  LoopSection loop;                  // Start: the section to repeat (length 0: the whole clip)
  std::int64_t clipFrames = -1;      // Start
  std::int64_t frames = 0;           // fade length in output frames
  std::uint32_t serial = 0;          // transport commands: the player's count of them
  float volume = 1.0f;
  float pan = 0.0f;
  bool loopOn = false;
};

struct MixerGarbage {
  MixerChannel* channel = nullptr;
  IAudioDecoder* decoder = nullptr;
};

}  // namespace Engine::Audio
