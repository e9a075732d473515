// Opening sound files by their content, and the bad files a game may ship: Ogg cut short or
// damaged, bytes that are no sound at all, a WAV that claims more than it holds, loop tags
// beyond the end. None may crash; each plays what it can and ends cleanly.
#include "engine/audio/open_clip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio_test_support.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace {

using Engine::Audio::ClipHandle;
using Engine::Audio::Mixer;
using Engine::Audio::OpenClip;

// Builds sound files in memory, whole or deliberately spoiled, or reads them from the demo folder,
// and hands the bytes to OpenClip together with a name. A handle that comes back is checked
// through its format, length and loop, then decoded in full or played through a Mixer. When a file
// is refused or only partly usable, the proof is in the log, so a Log::Capture has to be in place
// before OpenClip is called. The cases share nothing but the sample rate and the playing helper.
constexpr int kRate = 48000;

// Plays the clip through a mixer until it ends (at most `maxSeconds`); true when it ended.
bool PlaysToAnEnd(const ClipHandle& clip, int maxSeconds = 10) {
  Mixer mixer;
  auto player = mixer.CreatePlayer();
  player->SetClip(clip);
  player->Play();
  for (int frame = 0; frame < maxSeconds * 60; ++frame) {
    AudioTest::Render(mixer, 800);
    mixer.Update();
    if (!player->IsPlaying()) return true;
  }
  return false;
}

TEST(OpenClip, WavFilesOpenWholeOrStreamedByLength) {
  const std::vector<float> shortTone = AudioTest::Sine(kRate / 2, 2, kRate, 500.0);
  const ClipHandle small = OpenClip(AudioTest::MakeWav(shortTone, 2, kRate, AudioTest::Encoding::S16), "short.wav");
  ASSERT_TRUE(small);
  // Sine counts frames, not floats: half a second is 24000 frames though the stereo buffer holds
  // 48000 values.
  EXPECT_EQ(small->LengthFrames(), kRate / 2);
  EXPECT_EQ(small->Name(), "short.wav");
  const std::vector<float> longTone = AudioTest::Sine(3 * 22050, 1, 22050, 500.0);
  const ClipHandle big = OpenClip(AudioTest::MakeWav(longTone, 1, 22050, AudioTest::Encoding::F32), "long.wav");
  ASSERT_TRUE(big);
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(big->Format(), (Engine::Audio::AudioFormat{22050, 1}));
  // Exact equality is possible only because the file stores 32-bit floats; a 16-bit file would
  // need a tolerance.
  EXPECT_EQ(AudioTest::DecodeAll(*big), longTone);
  EXPECT_FALSE(big->Loop());
}

TEST(OpenClip, VorbisKeepsFormatLengthAndLoopTags) {
  const std::vector<float> tone = AudioTest::Sine(3 * 44100, 2, 44100, 440.0);
  // Both tags count frames: at 44100 Hz the loop starts at 1 second and lasts half a second, well
  // inside the 3 seconds of sound.
  const ClipHandle clip = OpenClip(AudioTest::EncodeVorbis(tone, 2, 44100, {"LOOPSTART=44100", "LOOPLENGTH=22050"}), "bgm.ogg");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Format(), (Engine::Audio::AudioFormat{44100, 2}));
  EXPECT_EQ(clip->LengthFrames(), 3 * 44100);
  ASSERT_TRUE(clip->Loop());
  EXPECT_EQ(clip->Loop()->start, 44100);
  EXPECT_EQ(clip->Loop()->length, 22050);
  // Seeking lands on the very sample a straight decode reaches there: the loop joins exactly.
  const std::vector<float> straight = AudioTest::DecodeAll(*clip);
  auto decoder = clip->OpenDecoder();
  ASSERT_TRUE(decoder->Seek(44100));
  std::vector<float> afterSeek(2000);
  // Read may hand over fewer frames than asked for, so the rest is asked for until 1000 have come.
  // The offset is doubled because each stereo frame takes two floats.
  for (int got = 0; got < 1000;) {
    const int n = decoder->Read(afterSeek.data() + 2 * got, 1000 - got);
    // Without this stop a decoder that gave 0 frames would keep the loop running forever.
    ASSERT_GT(n, 0);
    got += n;
  }
  // Frame 44100 begins at float 88200 of the interleaved straight decode.
  for (std::size_t i = 0; i < afterSeek.size(); ++i) ASSERT_NEAR(afterSeek[i], straight[2 * 44100 + i], 1e-6f) << i;
}

TEST(OpenClip, DemoOpusOpensAtFortyEightKilohertz) {
  const std::filesystem::path folder = std::filesystem::path(ADVPLAY_SOURCE_DIR) / "game/sounds";
  // A checkout without the demo sounds skips the test instead of failing it.
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no demo sounds";
  int opened = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses round the first iterator stop the line from being read as a function
    // declaration.
    Engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ClipHandle clip = OpenClip(std::move(bytes), entry.path().filename().string());
    ASSERT_TRUE(clip) << entry.path();
    if (entry.path().extension() == ".opus") EXPECT_EQ(clip->Format(), (Engine::Audio::AudioFormat{48000, 2}));
    EXPECT_GT(AudioTest::DecodeAll(*clip).size(), 0u) << entry.path();
    ++opened;
  }
  // An existing but empty folder would otherwise pass without opening anything.
  EXPECT_GT(opened, 0);
}

// A damaged Opus file is told as a damaged Opus file, never as some other kind.
TEST(OpenClip, ADamagedOpusFileIsToldAsOpus) {
  const std::filesystem::path file = std::filesystem::path(ADVPLAY_SOURCE_DIR) / "game/sounds/akari_001.opus";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no demo Opus file";
  std::ifstream in(file, std::ios::binary);
  const Engine::Bytes good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The cases below cut and zero at fixed offsets up to 80, so the file must be longer than that.
  ASSERT_GT(good.size(), 200u);
  const struct {
    const char* what;
    std::size_t keep;
    // The range is half open: 30 to 34 clears bytes 30 up to 33, and two equal values clear
    // nothing.
    std::size_t zeroFrom, zeroTo;  // bytes overwritten with zeros
  } cases[] = {{"cut inside its header", 32, 0, 0},
               {"header's name damaged", good.size(), 30, 34},
               {"header page zeroed", good.size(), 28, 80},
               {"cut after the first page", 60, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Bytes bytes(good.begin(), good.begin() + std::ptrdiff_t(c.keep));
    std::fill(bytes.begin() + std::ptrdiff_t(c.zeroFrom), bytes.begin() + std::ptrdiff_t(c.zeroTo), 0);
    Engine::Log::Capture log;
    // A damaged copy that still opens is accepted; only a refusal has a message to judge.
    if (OpenClip(bytes, "voice.opus")) continue;
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].find("Vorbis"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("Opus"), std::string::npos) << log.Lines()[0];
  }
}

// The four inputs are no bytes at all, the start of an ID3 tag, an Ogg signature with its page
// header cut off, and one byte repeated. The misleading .ogg name must not matter.
TEST(OpenClip, WhatIsNoSoundGivesNullAndOneMessageWithTheName) {
  const std::vector<Engine::Bytes> cases = {
      {},
      Engine::Bytes{'I', 'D', '3', 4, 0, 0},
      Engine::Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0},
      Engine::Bytes(1000, 0x55),
  };
  for (const Engine::Bytes& bytes : cases) {
    // A fresh capture for each case makes the count of one message belong to that case alone.
    Engine::Log::Capture log;
    EXPECT_FALSE(OpenClip(bytes, "broken.ogg"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("broken.ogg"));
  }
}

struct DamageCase {
  const char* what;
  // 0 is special: it keeps a fixed 400 bytes, whatever the size of the file.
  double keep;        // the share of the file kept
  bool zeroMiddle;    // a run of bytes in the middle overwritten
};

TEST(OpenClip, DamagedOggNeverCrashesAndEndsCleanly) {
  const std::vector<float> tone = AudioTest::Sine(4 * kRate, 2, kRate, 440.0);
  const Engine::Bytes good = AudioTest::EncodeVorbis(tone, 2, kRate, {"LOOPSTART=1000", "LOOPLENGTH=50000"});
  const DamageCase cases[] = {
      {"cut in half", 0.5, false}, {"cut after the headers", 0.02, false}, {"cut to 400 bytes", 0.0, false},
      {"zeroed middle", 1.0, true}, {"cut and zeroed", 0.7, true},
  };
  for (const DamageCase& c : cases) {
    Engine::Bytes bytes(good.begin(), good.begin() + std::ptrdiff_t(c.keep > 0 ? std::size_t(double(good.size()) * c.keep) : 400));
    // The run starts a third of the way in and is 3000 bytes long, so what is left after the cut
    // must be at least 4500 bytes. A shorter or more tightly packed tone could break that.
    if (c.zeroMiddle) std::fill(bytes.begin() + std::ptrdiff_t(bytes.size() / 3), bytes.begin() + std::ptrdiff_t(bytes.size() / 3 + 3000), 0);
    Engine::Log::Capture log;
    const ClipHandle clip = OpenClip(bytes, "damaged.ogg");
    // Opening and refusing are both valid here. An opened clip must come to an end in spite of its
    // loop tags, and a refused one must be named in the log.
    if (clip) {
      EXPECT_TRUE(PlaysToAnEnd(clip)) << c.what;
    } else {
      EXPECT_TRUE(log.Contains("damaged.ogg")) << c.what;
    }
  }
}

TEST(OpenClip, WavClaimingMoreDataPlaysWhatIsThere) {
  const std::vector<float> tone = AudioTest::Sine(3 * kRate, 1, kRate, 440.0);
  Engine::Log::Capture log;
  // The last argument is the length the header claims: 480000 frames, where only 144000 are
  // present.
  const ClipHandle clip = OpenClip(AudioTest::MakeWav(tone, 1, kRate, AudioTest::Encoding::S16, 10 * kRate), "long.wav");
  ASSERT_TRUE(clip);
  EXPECT_TRUE(log.Contains("long.wav"));
  EXPECT_EQ(clip->LengthFrames(), 3 * kRate);
  // Four seconds are enough for the 3 that exist but not for the 10 claimed, so padding the gap
  // with silence would fail.
  EXPECT_TRUE(PlaysToAnEnd(clip, 4));
}

TEST(OpenClip, LoopStartBeyondTheEndLoopsTheWholeFile) {
  const std::vector<float> tone = AudioTest::Sine(kRate, 1, kRate, 440.0);
  Engine::Log::Capture log;
  const ClipHandle clip = OpenClip(AudioTest::EncodeVorbis(tone, 1, kRate, {"LOOPSTART=999999", "LOOPLENGTH=100"}), "far.ogg");
  ASSERT_TRUE(clip);
  // Start 999999 lies past the 48000 frames of the clip, so the tags are dropped with a message
  // and the clip itself still opens.
  EXPECT_FALSE(clip->Loop());
  EXPECT_TRUE(log.Contains("far.ogg"));
  Mixer mixer;
  auto music = mixer.CreateIntroLoopPlayer();
  music->Play(clip, 0.0f);
  const std::vector<float> out = AudioTest::Render(mixer, 3 * kRate);
  mixer.Update();
  EXPECT_TRUE(music->IsPlaying());
  // Skips 2 seconds of 2 channels, 192000 floats, so that only the third second is measured.
  // IsPlaying alone would not show that sound still comes out.
  EXPECT_GT(AudioTest::Peak(out, 2 * 2 * kRate), 0.4f);  // still sounding in its third pass
}

}  // namespace
