// What the demuxer takes as a movie: the containers of the movie file names, and nothing that
// reads other files on the game's behalf; and where its pictures go.
#include "engine/video/movie_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace Engine::Video {
namespace {

std::shared_ptr<const Bytes> Fixture(const std::string& name) {
  std::ifstream in(std::string(ADVPLAY_SOURCE_DIR) + "/tests/engine/video/fixtures/" + name, std::ios::binary);
  auto bytes = std::make_shared<Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes->empty()) << name;
  return bytes;
}

// Pictures decoded from a source, to the end or up to `limit`.
int Pictures(MovieSource& source, const MovieInfo& info, int limit = 1000) {
  Bytes buffer(YuvLayout{info.width, info.height}.TotalBytes());
  int pictures = 0;
  MovieSource::Sinks sinks;
  sinks.pictureBuffer = [&] { return buffer.data(); };
  sinks.pictureDone = [&](double, YuvColor) { ++pictures; };
  sinks.sound = [](const float*, int, double) { return true; };
  for (int step = 0; step < limit && source.Step(sinks) == MovieSource::Status::More; ++step) {}
  return pictures;
}

class EveryContainer : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryContainer, Opens) {
  MovieSource source;
  const auto info = source.Open(Fixture(GetParam()));
  ASSERT_TRUE(info.has_value()) << source.Error();
  EXPECT_GT(Pictures(source, *info), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EveryContainer,
                         ::testing::Values("stripes_h264_aac.mp4", "stripes_vp9_opus.webm", "tiny_mjpeg_odd.mkv",
                                           "tiny_theora_vorbis.ogv", "tiny_ffv1_444_5x7.mkv"));

// Pictures that are not 4:2:0 at the movie's size go through the scaler: what it writes must
// stay inside the buffer the decoder gave, whatever the picture's size.
TEST_P(EveryContainer, PicturesStayInTheirBuffer) {
  MovieSource source;
  const auto info = source.Open(Fixture(GetParam()));
  ASSERT_TRUE(info.has_value()) << source.Error();
  constexpr std::size_t kGuardBytes = 64;
  const std::size_t size = YuvLayout{info->width, info->height}.TotalBytes();
  Bytes buffer(size + kGuardBytes, 0xA5);
  int pictures = 0;
  MovieSource::Sinks sinks;
  sinks.pictureBuffer = [&] { return buffer.data(); };
  sinks.pictureDone = [&](double, YuvColor) {
    ++pictures;
    EXPECT_EQ(std::count(buffer.begin() + static_cast<std::ptrdiff_t>(size), buffer.end(), 0xA5), kGuardBytes)
        << "picture " << pictures;
  };
  sinks.sound = [](const float*, int, double) { return true; };
  for (int step = 0; step < 1000 && source.Step(sinks) == MovieSource::Status::More; ++step) {}
  EXPECT_GT(pictures, 0);
}

// A damaged stream whose pictures claim 13856 x 8192 under a header of 32 x 32 would cost
// 170 MB a picture to decode and scale down; pictures over the size limit are refused instead.
TEST(MovieSource, PicturesOverTheSizeLimitAreNotDecoded) {
  MovieSource source;
  const auto info = source.Open(Fixture("huge_pictures_small_header.webm"));
  ASSERT_TRUE(info.has_value()) << source.Error();
  EXPECT_EQ(info->width, 32);
  EXPECT_EQ(Pictures(source, *info), 0);
}

// The working folder of the process for the life of the object.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

// A list of other files in a movie's place would have the demuxer open them from the
// program's working folder: a game's file must not read what lies beside the program.
TEST(MovieSource, AFileThatNamesOtherFilesIsNoMovie) {
  TestSupport::TempFolder folder;
  const Bytes movie = *Fixture("stripes_vp9_silent.webm");
  folder.Write("beside.webm", std::string(movie.begin(), movie.end()));
  const InFolder inside(folder.Path());
  for (const std::string list : {"ffconcat version 1.0\nfile beside.webm\n",
                                 "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nbeside.webm\n#EXT-X-ENDLIST\n"}) {
    MovieSource source;
    const auto info = source.Open(std::make_shared<const Bytes>(list.begin(), list.end()));
    EXPECT_FALSE(info.has_value()) << list;
    EXPECT_FALSE(source.Error().empty());
  }
}

}  // namespace
}  // namespace Engine::Video
