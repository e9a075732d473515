// What the players report once a frame and how the mix follows the transport: a sound that ends,
// loops whole, pauses and goes on from where it was; a decoder that fails, a player destroyed
// while it plays, and streams that run dry.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/audio/pcm_clip.h"

namespace {

using Engine::Audio::AudioClip;
using Engine::Audio::AudioFormat;
using Engine::Audio::ClipHandle;
using Engine::Audio::IAudioDecoder;
using Engine::Audio::Mixer;
using Engine::Audio::PcmClip;

// At this rate 48 frames make a millisecond, so the 5 ms glide takes 240 frames and 800 frames are
// a sixtieth of a second. The ramps and the failing clip use it too, which lets an output frame be
// matched to a clip frame one to one.
constexpr int kRate = 48000;

// Frame i holds (i + 1) / 10000: where the mix is in the clip can be read off the output.
ClipHandle Ramp(int frames) {
  // Counting starts at 1 so that even frame 0 differs from silence: frame 0 gives 0.0001 and frame
  // 999 gives 0.1. Long ramps climb past 1.0, so the tests only read them near the start.
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[std::size_t(i)] = float(i + 1) / 10000.0f;
  return std::make_shared<PcmClip>("ramp", AudioFormat{kRate, 1}, std::move(samples), std::nullopt);
}

// A clip whose decoder gives `good` frames of 0.5 and then reports a decode error.
class FailingClip : public AudioClip {
 public:
  // The length passed to the base is far beyond the 300 good frames and the 1600 rendered, so the
  // sound can end only through the decoder's error, not by reaching its length.
  explicit FailingClip(int good) : AudioClip("broken.ogg", AudioFormat{kRate, 1}, 100000, std::nullopt), good_(good) {}
  std::unique_ptr<IAudioDecoder> OpenDecoder() const override {
    // The countdown lives in the decoder, not in the clip, so each OpenDecoder call starts again
    // with the full number of good frames.
    struct Decoder : IAudioDecoder {
      int left;
      explicit Decoder(int good) : left(good) {}
      int Read(float* out, int frames) override {
        // The error comes only on the call after the last good frame. With 300 left, a request for
        // 512 first returns 300, and the next one returns -1.
        if (left == 0) return -1;
        const int n = std::min(frames, left);
        std::fill(out, out + n, 0.5f);
        left -= n;
        return n;
      }
      // Refusing to seek means that a rewind cannot bring this decoder back to life.
      bool Seek(std::int64_t) override { return false; }
    };
    return std::make_unique<Decoder>(good_);
  }

 private:
  int good_;
};

TEST(MixerTransport, ASoundPlaysOnceAndEnds) {
  Mixer mixer;
  auto player = mixer.CreatePlayer();
  player->SetClip(Ramp(1000));
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  // Render returns interleaved stereo and Channel picks one side, so indices into `left` are frame
  // numbers.
  const std::vector<float> left = AudioTest::Channel(AudioTest::Render(mixer, 1600), 0);
  EXPECT_FLOAT_EQ(left[0], 0.0001f);  // the first sample in the first frame after the command
  EXPECT_FLOAT_EQ(left[999], 0.1f);
  EXPECT_EQ(AudioTest::Peak(left, 1000), 0.0f);
  // IsPlaying and Time learn of the end through Update; rendering alone is not relied on to change
  // them. The tests therefore call Render, then Update, then ask.
  mixer.Update();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Time(), 0.0);
}

TEST(MixerTransport, LoopingWithoutTagsRepeatsTheWholeClip) {
  Mixer mixer;
  auto player = mixer.CreatePlayer();
  player->SetClip(Ramp(700));
  player->SetLoop(true);
  player->Play();
  const std::vector<float> left = AudioTest::Channel(AudioTest::Render(mixer, 2400), 0);
  // 2400 frames are three full passes of 700 and 300 frames of a fourth. At i = 700 the expected
  // value is back at 0.0001, so a gap or a repeated frame at a seam would shift everything after
  // it.
  for (std::size_t i = 0; i < left.size(); ++i) ASSERT_FLOAT_EQ(left[i], float(i % 700 + 1) / 10000.0f) << i;
  mixer.Update();
  EXPECT_TRUE(player->IsPlaying());
  // Turned off while playing, the clip ends after its current pass.
  player->SetLoop(false);
  // The fourth pass has 400 frames to go, so 1600 are enough to finish it but would start further
  // passes if the loop were still on.
  AudioTest::Render(mixer, 1600);
  mixer.Update();
  EXPECT_FALSE(player->IsPlaying());
}

TEST(MixerTransport, PauseKeepsThePositionAndUnPauseGoesOnFromIt) {
  Mixer mixer;
  auto player = mixer.CreatePlayer();
  player->SetClip(Ramp(kRate));
  player->Play();
  AudioTest::Render(mixer, 4800);
  mixer.Update();
  EXPECT_NEAR(player->Time(), 0.1, 1e-9);
  player->Pause();
  // Pause shows at once, with no Update in between, although the mix still has its glide to play.
  EXPECT_FALSE(player->IsPlaying());
  const std::vector<float> paused = AudioTest::Channel(AudioTest::Render(mixer, 1600), 0);
  EXPECT_EQ(AudioTest::Peak(paused, 240), 0.0f);  // after the 5 ms glide out
  mixer.Update();
  const double pausedAt = player->Time();
  // The glide plays real clip frames, so they count towards the position: 4800 before the pause
  // and 240 during it, 0.105 s in all. The silence after it adds nothing.
  EXPECT_NEAR(pausedAt, (4800.0 + 240.0) / kRate, 1e-9);
  player->UnPause();
  const std::vector<float> resumed = AudioTest::Channel(AudioTest::Render(mixer, 800), 0);
  // Frame 500 lies well past 240, so a glide of that length on the way in would be over. The
  // expected value is 5541 / 10000, which shows that no clip frame was skipped or repeated.
  EXPECT_FLOAT_EQ(resumed[500], float(4800 + 240 + 500 + 1) / 10000.0f);
}

TEST(MixerTransport, StopSilencesAndRewinds) {
  Mixer mixer;
  auto player = mixer.CreatePlayer();
  player->SetClip(Ramp(kRate));
  player->Play();
  AudioTest::Render(mixer, 800);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Time(), 0.0);
  // Here the interleaved output is searched directly, so index 480 is frame 240, the end of the
  // glide.
  EXPECT_EQ(AudioTest::Peak(AudioTest::Render(mixer, 800), 480), 0.0f);
  player->Play();
  // Index 0 is the left side of the first frame. Finding the first ramp value there shows both the
  // rewind and a start at full level.
  EXPECT_FLOAT_EQ(AudioTest::Render(mixer, 800)[0], 0.0001f);
}

TEST(MixerTransport, ADecodeErrorEndsTheSoundCleanly) {
  Mixer mixer;
  auto player = mixer.CreatePlayer();
  player->SetClip(std::make_shared<FailingClip>(300));
  player->Play();
  const std::vector<float> left = AudioTest::Channel(AudioTest::Render(mixer, 1600), 0);
  EXPECT_FLOAT_EQ(left[299], 0.5f);
  EXPECT_EQ(AudioTest::Peak(left, 300), 0.0f);
  mixer.Update();
  EXPECT_FALSE(player->IsPlaying());
  // Looping does not retry a decoder that failed.
  player->SetLoop(true);
  // The new decoder yields its 300 good frames again and fails again within the 1600 rendered. If
  // looping reopened it after each failure, the player would never report an end.
  player->Play();
  AudioTest::Render(mixer, 1600);
  mixer.Update();
  EXPECT_FALSE(player->IsPlaying());
}

TEST(MixerTransport, DestroyingAPlayerWhileItPlaysStopsItsChannel) {
  Mixer mixer;
  auto player = mixer.CreatePlayer();
  auto other = mixer.CreatePlayer();
  player->SetClip(Ramp(kRate));
  other->SetClip(Ramp(kRate));
  player->Play();
  other->Play();
  AudioTest::Render(mixer, 800);
  player.reset();
  const std::vector<float> left = AudioTest::Channel(AudioTest::Render(mixer, 1600), 0);
  // Two players in step would add up to 0.1602 here. Exactly 0.0801 in the very first frame means
  // that the destroyed player leaves no tail in the mix.
  EXPECT_FLOAT_EQ(left[0], float(800 + 1) / 10000.0f);  // only the other one is left
  mixer.Update();
  EXPECT_TRUE(other->IsPlaying());
}

TEST(MixerTransport, APlayerOutlivingTheMixerIsHarmless) {
  std::unique_ptr<Engine::Audio::IAudioPlayer> player;
  {
    // The inner scope destroys the mixer first while the player lives on, so the calls after it
    // must not reach into the mixer.
    Mixer mixer;
    player = mixer.CreatePlayer();
    player->SetClip(Ramp(100));
    player->Play();
    AudioTest::Render(mixer, 800);
  }
  player->Stop();
  player->Play();
  // The player answers from its own state here, since no mixer is left to render or update it.
  EXPECT_TRUE(player->IsPlaying());
}

TEST(MixerTransport, APlayerWithoutAClipDoesNothing) {
  Mixer mixer;
  auto player = mixer.CreatePlayer();
  player->Play();
  // Without a clip the command is refused straight away, so no Update is needed to see it.
  EXPECT_FALSE(player->IsPlaying());
  auto music = mixer.CreateIntroLoopPlayer();
  music->Play(nullptr, 1.0f);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(AudioTest::Peak(AudioTest::Render(mixer, 800)), 0.0f);
}

TEST(MixerTransport, StopWithAFadeStillCountsAsPlayingUntilSilent) {
  Mixer mixer;
  auto music = mixer.CreateIntroLoopPlayer();
  music->Play(Ramp(kRate), 0.0f);
  AudioTest::Render(mixer, 800);
  music->Stop(0.05f);  // 2400 frames
  // 1600 of the 2400 fade frames leave the sound audible, so it still counts as playing. The 800
  // rendered afterwards complete the fade exactly.
  AudioTest::Render(mixer, 1600);
  mixer.Update();
  EXPECT_TRUE(music->IsPlaying());
  AudioTest::Render(mixer, 800);
  mixer.Update();
  EXPECT_FALSE(music->IsPlaying());
}

TEST(MixerStream, PlaysWhatIsWrittenAndCountsOnlyThat) {
  Mixer mixer;
  auto stream = mixer.CreateStream(AudioFormat{kRate, 2});
  EXPECT_EQ(stream->Format(), (AudioFormat{kRate, 2}));
  // Starved: silence, and no frame counted.
  EXPECT_EQ(AudioTest::Peak(AudioTest::Render(mixer, 1600)), 0.0f);
  EXPECT_EQ(stream->PlayedFrames(), 0);
  const std::vector<float> written = AudioTest::Sine(1000, 2, kRate, 500.0);
  EXPECT_EQ(stream->Write(written.data(), 1000), 1000);
  const std::vector<float> out = AudioTest::Render(mixer, 1600);
  // The comparison is exact because a stereo stream at this rate needs no resampling or spreading
  // to two sides. The 2000 values are 1000 frames of two channels.
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 2000), written);
  EXPECT_EQ(AudioTest::Peak(out, 2000), 0.0f);
  EXPECT_EQ(stream->PlayedFrames(), 1000);
  // A full buffer refuses the rest.
  const std::vector<float> lots(std::size_t(2 * kRate * 2), 0.1f);
  // `lots` holds 96000 stereo frames, two seconds, which is more than the buffer takes. Write
  // reports how many frames it accepted, and the caller keeps the rest.
  const int taken = stream->Write(lots.data(), kRate * 2);
  EXPECT_LT(taken, kRate * 2);
  EXPECT_EQ(stream->Space(), 0);
  // Clear drops the buffered sound and sets the count back to 0, so the next render is silent and
  // counts nothing.
  stream->Clear();
  EXPECT_EQ(stream->PlayedFrames(), 0);
  EXPECT_EQ(AudioTest::Peak(AudioTest::Render(mixer, 800)), 0.0f);
  EXPECT_EQ(stream->PlayedFrames(), 0);
}

TEST(MixerStream, ResampledMonoStreamUnderrunsWithoutCountingSilence) {
  Mixer mixer;
  auto stream = mixer.CreateStream(AudioFormat{44100, 1});
  const std::vector<float> written = AudioTest::Sine(4410, 1, 44100, 441.0);
  stream->Write(written.data(), 4410);  // 0.1 s
  const std::vector<float> out = AudioTest::Render(mixer, kRate / 2);
  // 4410 frames at 44100 Hz become 4800 output frames, or 9600 interleaved values. The margin of
  // 100 values on each side leaves room for the resampler's edge.
  EXPECT_GT(AudioTest::Peak(out, 0, 4800 * 2 - 100), 0.45f);
  EXPECT_EQ(AudioTest::Peak(out, 4800 * 2 + 100), 0.0f);
  // Played frames are counted at the stream's own rate, so the answer is 4410 and not 4800.
  EXPECT_EQ(stream->PlayedFrames(), 4410);
  stream->SetVolume(-5.0f);
  stream->Write(written.data(), 4410);
  // A negative volume acts as silence and does not flip the signal. The first 480 values, 240
  // frames, are left out to allow for a glide to the new volume.
  EXPECT_EQ(AudioTest::Peak(AudioTest::Render(mixer, 4800), 480), 0.0f);
}

TEST(MixerStream, PauseHoldsTheBufferedSound) {
  Mixer mixer;
  auto stream = mixer.CreateStream(AudioFormat{kRate, 1});
  const std::vector<float> written(4800, 0.25f);
  stream->Write(written.data(), 4800);
  AudioTest::Render(mixer, 800);
  stream->Pause();
  AudioTest::Render(mixer, 1600);
  const std::int64_t played = stream->PlayedFrames();
  // The glide uses up 240 buffered frames, and the other 1360 rendered frames count nothing. 3760
  // frames stay in the buffer, enough for the 800 after Resume.
  EXPECT_EQ(played, 800 + 240);
  stream->Resume();
  AudioTest::Render(mixer, 800);
  EXPECT_EQ(stream->PlayedFrames(), played + 800);
}

}  // namespace
