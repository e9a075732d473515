// Sounds made for the audio tests: tones, WAV files of every sample encoding built byte by byte
// (independently of the writer under test), Ogg Vorbis encoded with comments, and a mixer
// rendered offline frame block by block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/bytes.h"

namespace AudioTest {

// `frames` frames of a sine (every channel the same) at `frequency` Hz, peak `amplitude`,
// starting at `phase` radians.
std::vector<float> Sine(int frames, int channels, int rate, double frequency, double amplitude = 0.5,
                        double phase = 0.0);

enum class Encoding { U8, S16, S24, S32, F32 };
// A WAV file of the samples; `claimedFrames` > frames writes a header that promises more.
Engine::Bytes MakeWav(const std::vector<float>& samples, int channels, int rate, Encoding encoding,
                      std::int64_t claimedFrames = -1);
// The samples encoded as Ogg Vorbis (quality 0.4) with the comments ("LOOPSTART=1000").
Engine::Bytes EncodeVorbis(const std::vector<float>& samples, int channels, int rate,
                           const std::vector<std::string>& comments = {});

// Every frame of the clip read straight through its decoder (interleaved, clip channels).
std::vector<float> DecodeAll(const Engine::Audio::AudioClip& clip);

// Renders `frames` stereo frames, updating the mixer every 800 frames as a game frame would.
std::vector<float> Render(Engine::Audio::Mixer& mixer, int frames);

// One channel (0 left, 1 right) of interleaved stereo.
std::vector<float> Channel(const std::vector<float>& stereo, int channel);
float Peak(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX);

}  // namespace AudioTest
