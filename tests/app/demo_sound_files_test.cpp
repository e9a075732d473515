// The demo game's sounds as the runtime loads them by name. Each music track's tags mark an
// intro and a loop of 20 to 40 s inside the file, and nothing clicks where a sound loops: the
// jump from the loop's last sample to its first is no bigger than the jumps beside it, and the
// same holds where the intro hands over to the loop. Every effect starts and ends in silence;
// nothing is clipped, and nothing is too quiet to hear. The splash and the title have a voice
// for each of the four character numbers they may pick.
#include "app/game_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "persist/resource_manager.h"

namespace {

namespace fs = std::filesystem;

// A whole clip read straight through its decoder: interleaved frames.
struct Decoded {
  std::vector<float> samples;
  int channels = 1;
  int rate = 0;

  std::int64_t Frames() const { return std::int64_t(samples.size()) / channels; }
  float At(std::int64_t frame, int channel) const { return samples[std::size_t(frame * channels + channel)]; }
};

Decoded Decode(const Engine::Audio::AudioClip& clip) {
  Decoded out;
  out.channels = clip.Format().channels;
  out.rate = clip.Format().sampleRate;
  auto decoder = clip.OpenDecoder();
  if (!decoder) return out;
  std::vector<float> block(std::size_t(4096 * out.channels));
  for (int n; (n = decoder->Read(block.data(), 4096)) > 0;) {
    out.samples.insert(out.samples.end(), block.begin(), block.begin() + std::ptrdiff_t(n * out.channels));
  }
  return out;
}

// Where playback goes from frame `last` straight on to frame `first`: the jump between the two,
// and the largest jump between neighbouring frames in the 10 ms heard before and after it.
struct Seam {
  double jump = 0.0;
  double beside = 0.0;
};

Seam MeasureSeam(const Decoded& sound, std::int64_t last, std::int64_t first, int channel) {
  const std::int64_t span = sound.rate / 100;
  Seam seam;
  seam.jump = std::abs(sound.At(first, channel) - sound.At(last, channel));
  for (std::int64_t i = last - span; i < last; ++i) {
    seam.beside = std::max(seam.beside, double(std::abs(sound.At(i + 1, channel) - sound.At(i, channel))));
  }
  for (std::int64_t i = first; i < first + span; ++i) {
    seam.beside = std::max(seam.beside, double(std::abs(sound.At(i + 1, channel) - sound.At(i, channel))));
  }
  return seam;
}

double PeakOf(const Decoded& sound, std::int64_t from, std::int64_t to) {
  double peak = 0.0;
  for (std::int64_t i = from * sound.channels; i < to * sound.channels; ++i) {
    peak = std::max(peak, double(std::abs(sound.samples[std::size_t(i)])));
  }
  return peak;
}

double RmsDb(const Decoded& sound, std::int64_t from, std::int64_t to) {
  double sum = 0.0;
  for (std::int64_t i = from * sound.channels; i < to * sound.channels; ++i) {
    sum += double(sound.samples[std::size_t(i)]) * sound.samples[std::size_t(i)];
  }
  const double count = double(std::max<std::int64_t>((to - from) * sound.channels, 1));
  return 10.0 * std::log10(std::max(sum / count, 1e-20));
}

constexpr double kClipping = 0.99;
constexpr double kAudibleRmsDb = -30.0;

class DemoSoundFiles : public testing::Test {
 protected:
  DemoSoundFiles() {
    const fs::path game = fs::path(ADVPLAY_SOURCE_DIR) / "game";
    ResourceManager::Reset();
    ResourceManager::SetEnvironment({game, fs::temp_directory_path() / "advplay_demo_sound_files", {"advplay"}, game});
    ResourceManager::Initialize("", false);
  }
  ~DemoSoundFiles() override { ResourceManager::Reset(); }

  // The seam where playback wraps, and for music also where the intro gives way to the loop.
  static void ExpectSeamless(const std::string& name, const Decoded& sound, std::int64_t start, std::int64_t end) {
    for (int channel = 0; channel < sound.channels; ++channel) {
      const Seam wrap = MeasureSeam(sound, end - 1, start, channel);
      EXPECT_LE(wrap.jump, wrap.beside) << name << " clicks where it loops, channel " << channel;
      if (start > sound.rate / 100) {
        const Seam handOver = MeasureSeam(sound, start - 1, start, channel);
        EXPECT_LE(handOver.jump, handOver.beside) << name << " clicks where the intro ends, channel " << channel;
      }
    }
  }
};

struct LoopingCase {
  const char* name;
  bool music;  // an intro and a tagged loop; otherwise the whole file loops
  double minLoopSeconds;
  double maxLoopSeconds;
};

const LoopingCase kLooping[] = {
    {"bgm_evening", true, 20, 40},    {"bgm_daily", true, 20, 40},    {"bgm_tension", true, 20, 40},
    {"bgm_memory", true, 20, 40},     {"BGMPA", true, 25, 30},          {"streamse_wind", false, 10, 20},
    {"streamse_river", false, 10, 20},
};

TEST_F(DemoSoundFiles, LoopingSoundsLoopInsideTheirFilesWithoutAClick) {
  for (const LoopingCase& c : kLooping) {
    Engine::Log::Capture log;
    const auto clip = App::GameAudio::LoadClip(c.name, c.music);
    ASSERT_TRUE(clip) << c.name;
    const Decoded sound = Decode(*clip);
    EXPECT_TRUE(log.Lines().empty()) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines().front());
    ASSERT_GT(sound.Frames(), sound.rate) << c.name;
    EXPECT_EQ(sound.Frames(), clip->LengthFrames()) << c.name << " decodes to the length its file gives";
    std::int64_t start = 0, end = sound.Frames();
    if (c.music) {
      ASSERT_TRUE(clip->Loop()) << c.name << " has no loop tags";
      start = clip->Loop()->start;
      end = start + clip->Loop()->length;
      EXPECT_GE(start, sound.rate) << c.name << " has an intro of a second or more";
      ASSERT_LE(end, sound.Frames()) << c.name;
    } else {
      EXPECT_FALSE(clip->Loop()) << c.name << " loops as a whole";
    }
    const double loopSeconds = double(end - start) / sound.rate;
    EXPECT_GE(loopSeconds, c.minLoopSeconds) << c.name;
    EXPECT_LE(loopSeconds, c.maxLoopSeconds) << c.name;
    ExpectSeamless(c.name, sound, start, end);
    EXPECT_LT(PeakOf(sound, 0, sound.Frames()), kClipping) << c.name;
    EXPECT_GT(RmsDb(sound, start, end), kAudibleRmsDb) << c.name;
  }
}

TEST_F(DemoSoundFiles, EffectsStartAndEndInSilence) {
  const char* const effects[] = {"se_chime", "se_door", "se_footsteps", "se_train", "se_bell", "se_paper", "se_impact"};
  for (const char* name : effects) {
    const auto clip = App::GameAudio::LoadClip(name, false);
    ASSERT_TRUE(clip) << name;
    const Decoded sound = Decode(*clip);
    const std::int64_t tail = sound.rate / 100;
    ASSERT_GT(sound.Frames(), 4 * tail) << name;
    EXPECT_LE(sound.Frames(), 10 * sound.rate) << name << " is an effect, not an ambience";
    // A noise burst may open on a small value; a step of more than -30 dB would be a click.
    EXPECT_LE(PeakOf(sound, 0, 1), 0.0316) << name << " starts with a step";
    EXPECT_LE(PeakOf(sound, sound.Frames() - tail, sound.Frames()), 0.00316) << name << " is cut off while it sounds";
    const double peak = PeakOf(sound, 0, sound.Frames());
    EXPECT_LT(peak, kClipping) << name;
    EXPECT_GT(peak, 0.1) << name << " is too quiet to hear";
  }
}

TEST_F(DemoSoundFiles, TheSplashAndTheTitleHaveAVoiceForEachCharacterNumber) {
  for (const char* screen : {"splash", "title"}) {
    for (int character = 0; character < 4; ++character) {
      const std::string name = std::string("sys_") + screen + "_" + std::to_string(character);
      const auto clip = App::GameAudio::LoadClip(name, false);
      ASSERT_TRUE(clip) << name;
      const Decoded sound = Decode(*clip);
      EXPECT_GE(sound.Frames(), sound.rate / 2) << name;
      EXPECT_LE(sound.Frames(), 6 * sound.rate) << name << " keeps the player waiting";
      const double peak = PeakOf(sound, 0, sound.Frames());
      EXPECT_LT(peak, kClipping) << name;
      EXPECT_GT(peak, 0.1) << name << " is too quiet to hear";
    }
  }
}

}  // namespace
