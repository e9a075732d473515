/*
 * Plays short fixture movies through the player, with a recording renderer and a test mixer behind
 * it, so that the pixels uploaded and the sound written can be inspected. PlayerRun holds the
 * three together: Start opens, prepares and plays a fixture, and PlayFor then advances it by fixed
 * updates. ShownNumber reads the frame number back out of the uploaded picture, which is compared
 * with the time that has passed and with CurrentFrame. Deterministic runs need no real waiting,
 * while the others prepare in the background and have to be polled against a deadline.
 */
#include "engine/video/ffmpeg_video_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/recording_renderer.h"
#include "fake_audio_stream.h"

namespace Engine::Video {
namespace {

using Testing::StreamOnlyMixer;
using Text::Testing::RecordingRenderer;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMovieFrames = 60;  // every fixture: 2 s at 30 fps

// A missing file records a failure but still returns empty bytes, so the test goes on and fails
// again at its later checks.
std::shared_ptr<const Bytes> Fixture(const std::string& name) {
  std::ifstream in(std::string(ADVPLAY_SOURCE_DIR) + "/tests/engine/video/fixtures/" + name, std::ios::binary);
  auto bytes = std::make_shared<Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes->empty()) << name;
  return bytes;
}

// The fixtures' frames carry their number in eight stripes of 8 pixels, white for a set bit;
// the texture shown holds the picture's Y plane (16 black, 235 white).
int ShownNumber(const RecordingRenderer& renderer, Render::TextureId texture) {
  const RecordingRenderer::Texture& t = renderer.textures.at(texture.index);
  int number = 0;
  for (int bit = 0; bit < 8; ++bit) {
    // Samples the middle row at the centre of each stripe, away from edges blurred by compression:
    // bit 3 is read at column 28. Frame 30 is binary 00011110, so stripes 1 to 4 are white.
    const std::size_t at = static_cast<std::size_t>((t.height / 2 * t.width + bit * 8 + 4) * t.bytesPerPixel);
    if (t.pixels[at] > 128) number |= 1 << bit;
  }
  return number;
}

struct PlayerRun {
  // The player is given pointers to the renderer and the mixer, so it is declared last: it is
  // built after them and destroyed before them.
  RecordingRenderer renderer;
  StreamOnlyMixer mixer;
  FFmpegVideoPlayer player;

  explicit PlayerRun(bool deterministic = true, int streamCapacity = 1 << 22)
      : mixer(streamCapacity), player({&renderer, &mixer, deterministic, 4}) {}

  void Start(const std::string& fixture) {
    player.Open(Fixture(fixture), fixture);
    player.Prepare();
    // Only a deterministic player answers at once; the other prepares in the background.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!player.IsPrepared() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT here leaves only Start, so Play is skipped but the calling test carries on.
    ASSERT_TRUE(player.IsPrepared());
    player.Play();
  }
  bool Ended() const { return player.CurrentFrame() >= player.FrameCount(); }
  // Updates at 60 fps until `seconds` of movie time have passed since Play.
  void PlayFor(double seconds) {
    // The first Update after Play leaves the clock at zero, hence the extra one: 1.0 s takes 61
    // updates. A second call on the same run therefore goes one update further than its seconds.
    const int updates = static_cast<int>(seconds * 60 + 0.5) + 1;
    for (int i = 0; i < updates && !Ended(); ++i) player.Update(kFrame);
  }
};

class EveryFormat : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryFormat, ThePictureShownAtOneSecondIsTheMoviesPictureAtOneSecond) {
  PlayerRun run;
  run.Start(GetParam());
  run.PlayFor(1.0);
  ASSERT_TRUE(run.player.Texture().Valid());
  EXPECT_EQ(run.player.TextureSize().width, 64);
  const int shown = ShownNumber(run.renderer, run.player.Texture());
  EXPECT_NEAR(shown, 30, 1);
  // The tolerance above allows for rounding at a picture boundary, but the picture on screen and
  // the reported frame must agree exactly.
  EXPECT_EQ(shown, run.player.CurrentFrame());
  EXPECT_FALSE(run.Ended());
}

TEST_P(EveryFormat, EndsOnceTheLastPictureHasBeenShownForItsDuration) {
  PlayerRun run;
  run.Start(GetParam());
  run.PlayFor(1.9);
  EXPECT_FALSE(run.Ended());
  EXPECT_NEAR(ShownNumber(run.renderer, run.player.Texture()), 57, 1);
  run.PlayFor(0.2);
  EXPECT_TRUE(run.Ended());
  EXPECT_EQ(run.player.FrameCount(), kMovieFrames);
  // Reaching the end does not stop the player; it counts as playing until Stop.
  EXPECT_TRUE(run.player.IsPlaying());
}

TEST_P(EveryFormat, TheSoundGoesIntoTheStreamAtTheMovieVolume) {
  PlayerRun run;
  // Set before the movie is opened, so the volume has to be kept and passed on to the stream.
  run.player.SetAudioVolume(0.4f);
  run.Start(GetParam());
  run.PlayFor(2.1);
  ASSERT_NE(run.mixer.last, nullptr);
  EXPECT_FLOAT_EQ(run.mixer.last->volume, 0.4f);
  EXPECT_FALSE(run.mixer.last->paused);
  if (GetParam().find("silent") != std::string::npos) {
    // A silent movie still gets a stream, but nothing is written to it.
    EXPECT_EQ(run.mixer.last->WrittenFrames(), 0);
  } else {
    EXPECT_NEAR(static_cast<double>(run.mixer.last->WrittenFrames()), 2.0 * 48000, 0.05 * 48000);
    EXPECT_GT(run.mixer.last->Peak(), 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EveryFormat,
                         ::testing::Values("stripes_vp9_opus.webm", "stripes_h264_aac.mp4",
                                           "stripes_vp9_vorbis.webm", "stripes_vp9_silent.webm"));

TEST(FFmpegVideoPlayer, PicturesFollowTheSoundsPlayedPosition) {
  PlayerRun run(false);
  run.Start("stripes_vp9_opus.webm");
  run.player.Update(kFrame);
  ASSERT_NE(run.mixer.last, nullptr);
  run.mixer.last->played = 48000;  // the mixer has played one second
  // The game clock stands still; only the sound moves the pictures on.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (run.player.CurrentFrame() < 29 && std::chrono::steady_clock::now() < deadline) {
    // A zero step keeps game time out of the result; the loop only gives the background decoder
    // time to catch up.
    run.player.Update(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_NEAR(run.player.Clock(), 1.0, 0.04);
  EXPECT_NEAR(ShownNumber(run.renderer, run.player.Texture()), 30, 1);
}

TEST(FFmpegVideoPlayer, AMovieWithoutSoundRunsOnTheGameClock) {
  PlayerRun run(false);
  run.Start("stripes_vp9_silent.webm");
  run.player.Update(kFrame);
  // 96000 frames would be two seconds, the movie's end, yet the clock must read 30 updates / 60 =
  // 0.5 s.
  run.mixer.last->played = 96000;  // ignored: the movie has no sound
  for (int i = 0; i < 30; ++i) run.player.Update(kFrame);
  EXPECT_NEAR(run.player.Clock(), 0.5, 1e-6);
}

// Damaged bytes: each must end the movie without a crash or a hang.
struct Damage {
  const char* name;
  std::function<Bytes(const Bytes&)> apply;
  bool someFramesShown;
};

class DamagedMovie : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedMovie, EndsCleanly) {
  // Declared before the run so that it also captures what the player logs while being destroyed.
  const Log::Capture log;
  PlayerRun run;
  const auto bytes = std::make_shared<const Bytes>(GetParam().apply(*Fixture("stripes_vp9_opus.webm")));
  run.player.Open(bytes, "damaged");
  run.player.Prepare();
  // Even unreadable bytes become prepared; they then show up as a movie of zero frames, which
  // Ended reports at once because 0 >= 0.
  ASSERT_TRUE(run.player.IsPrepared());
  run.player.Play();
  run.PlayFor(3.0);
  EXPECT_TRUE(run.Ended());
  EXPECT_LT(run.player.FrameCount(), kMovieFrames);
  EXPECT_EQ(run.player.FrameCount() > 0, GetParam().someFramesShown);
  EXPECT_TRUE(log.Contains("movie damaged"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMovie,
    ::testing::Values(
        Damage{"garbage", [](const Bytes& b) { return Bytes(b.size(), 0x5A); }, false},
        Damage{"header_cut", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 60); }, false},
        Damage{"cut_in_half", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2)); }, true},
        Damage{"middle_overwritten",
               [](const Bytes& b) {
                 Bytes damaged = b;
                 // The first third stays intact, so the movie opens and shows some pictures before
                 // the damage begins.
                 for (std::size_t i = damaged.size() / 3; i < damaged.size(); i += 7) damaged[i] ^= 0xFF;
                 return damaged;
               },
               true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FFmpegVideoPlayer, WithoutBytesThereIsNoClipAndNothingPlays) {
  PlayerRun run;
  run.player.Open(std::make_shared<const Bytes>(), "missing");
  EXPECT_FALSE(run.player.HasClip());
  run.player.Prepare();
  EXPECT_FALSE(run.player.IsPrepared());
  run.player.Play();
  EXPECT_FALSE(run.player.IsPlaying());
}

TEST(FFmpegVideoPlayer, StopsWhileTheDecoderWaitsForRoomInAFullStream) {
  // A stream that takes almost nothing keeps the decoding thread waiting; Stop and the
  // destructor must still end it.
  PlayerRun run(false, 16);
  run.Start("stripes_vp9_opus.webm");
  run.player.Update(kFrame);
  // Gives the decoding thread time to fill the tiny stream and block before Stop is called.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  run.player.Stop();
  EXPECT_FALSE(run.player.IsPlaying());
  EXPECT_FALSE(run.player.Texture().Valid());
  run.player.Open(Fixture("stripes_h264_aac.mp4"), "again");
  run.player.Prepare();
  run.player.Play();
  run.player.Update(kFrame);
}

TEST(FFmpegVideoPlayer, PlaysAgainFromTheStartAfterStop) {
  PlayerRun run;
  run.Start("stripes_h264_aac.mp4");
  run.PlayFor(1.0);
  run.player.Stop();
  // Stop keeps the clip, so Prepare works without another Open.
  run.player.Prepare();
  ASSERT_TRUE(run.player.IsPrepared());
  run.player.Play();
  run.player.Update(kFrame);
  EXPECT_EQ(ShownNumber(run.renderer, run.player.Texture()), 0);
  EXPECT_EQ(run.mixer.last->PlayedFrames(), 0);
}

}  // namespace
}  // namespace Engine::Video
