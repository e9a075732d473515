// Movies in a headless game on the demo game's screen: the FFmpeg player in step with the
// stepped clock, pictures read back from a recording renderer, taps from the input script.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/recording_renderer.h"
#include "engine/ui/raw_image.h"
#include "engine/video/ffmpeg_video_player.h"
#include "scenario_support.h"

namespace {

using ScenarioTest::Json;

std::shared_ptr<const Engine::Bytes> LoadFixture(std::string_view name, std::string&) {
  std::ifstream in(std::string(ADVPLAY_SOURCE_DIR) + "/tests/engine/video/fixtures/" + std::string(name) +
                       (name.find("h264") != std::string_view::npos ? ".mp4" : ".webm"),
                   std::ios::binary);
  if (!in) return nullptr;
  return std::make_shared<const Engine::Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixtures' frames carry their number in eight stripes of 8 pixels, white for a set bit;
// the texture shown holds the picture's Y plane (16 black, 235 white).
int ShownNumber(const Engine::Text::Testing::RecordingRenderer& renderer, Engine::Render::TextureId texture) {
  const auto& t = renderer.textures.at(texture.index);
  int number = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (t.pixels[static_cast<std::size_t>((t.height / 2 * t.width + bit * 8 + 4) * t.bytesPerPixel)] > 128) {
      number |= 1 << bit;
    }
  }
  return number;
}

struct MovieRun {
  Engine::Text::Testing::RecordingRenderer renderer;
  Engine::Video::FFmpegVideoPlayer player{{&renderer, nullptr, true, 4}};
  std::unique_ptr<ScenarioTest::Run> run;

  explicit MovieRun(const std::string& script, const std::string& input = "") {
    run = ScenarioTest::StartOnScreen("movie", input, [&](App::HeadlessGame::Options& options) {
      options.configuration.InitialScriptName = script;
      options.videoPlayer = &player;
      options.loadMovie = LoadFixture;
    });
  }
  // Frames until the movie's first picture is shown (the script starts once the screen has
  // faded in); the frame that showed it.
  std::int64_t UntilFirstPicture() {
    for (int i = 0; i < 100 && !player.Texture().Valid(); ++i) run->game->RunFrames(1);
    return run->game->Frame();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const Json& e : run->Events("msg")) texts.push_back(e["text"]);
    return texts;
  }
};

TEST(MovieScenario, ThePictureShownOneSecondInIsTheMoviesPictureAtOneSecondOnEveryRun) {
  std::vector<int> shown;
  for (int pass = 0; pass < 2; ++pass) {
    MovieRun movie("main");
    movie.UntilFirstPicture();
    ASSERT_TRUE(movie.player.Texture().Valid());
    ADV::Manager::VideoController* video = movie.run->game->Video();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->IsActive());
    const auto& parts = movie.run->game->View()->MovieParts();
    EXPECT_TRUE(parts.movie->ActiveSelf());
    EXPECT_EQ(parts.image->Texture().id, movie.player.Texture());
    movie.run->game->RunFrames(60);
    shown.push_back(ShownNumber(movie.renderer, movie.player.Texture()));
    EXPECT_NEAR(shown.back(), 30, 1);
  }
  EXPECT_EQ(shown[0], shown[1]);
}

TEST(MovieScenario, PlaysToItsEndThenTheScriptGoesOnAndTheMovieCountsAsSeen) {
  MovieRun movie("main", "60 tap 640 360\n65 tap 640 360\n");
  const std::int64_t start = movie.UntilFirstPicture();
  movie.run->game->RunFrames(240);
  ASSERT_EQ(movie.run->Events("movie").size(), 1u);
  EXPECT_GE(movie.run->Events("movie")[0]["frame"].get<std::int64_t>(), start + 120) << "MODE:0 ignores taps";
  EXPECT_EQ(movie.Messages(), std::vector<std::string>{"映画の後。"});
  EXPECT_EQ(movie.run->game->Saves().GlobalData().AlreadySawMovieList,
            std::vector<std::string>{"stripes_vp9_opus"});
  EXPECT_FALSE(movie.run->game->View()->MovieParts().movie->ActiveSelf());
}

TEST(MovieScenario, TwoQuickTapsEndAMovieNotSeenBefore) {
  MovieRun movie("taps", "60 tap 640 360\n70 tap 640 360\n");
  movie.run->game->RunFrames(75);
  ASSERT_EQ(movie.run->Events("movie").size(), 1u);
  EXPECT_EQ(movie.run->Events("movie")[0]["frame"], 70);
  movie.run->game->RunFrames(5);
  EXPECT_EQ(movie.Messages(), std::vector<std::string>{"映画の後。"}) << "the taps did not also reach the text";
  EXPECT_EQ(movie.run->game->Saves().GlobalData().AlreadySawMovieList,
            std::vector<std::string>{"stripes_h264_aac"});
}

}  // namespace
