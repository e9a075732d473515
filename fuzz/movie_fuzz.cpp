// Feeds arbitrary bytes as a movie file to the demuxing and decoding the player's thread runs:
// the header read through the I/O over memory, then packets one step at a time into the
// pictures' planes and the 48 kHz stereo sound. A run is bounded in input size, in packets and
// in pictures, so that it stays fast whatever the bytes claim.
//
// Besides memory errors it traps when a guarantee breaks: a movie that opens has a picture
// size within the limits and a usable frame rate; pictures are written into exactly the
// buffer the sinks gave (guard bytes after it stay untouched) and have finite times; sound
// comes in blocks of at least one frame; after the end or an error nothing more comes.
//
// A movie that opens is then played as a headless run plays it, its decoding thread a few
// pictures ahead and each game frame waiting for its picture, for a bounded number of frames:
// the frame shown never runs past the movie's frame count.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/video/ffmpeg_video_player.h"
#include "engine/video/movie_source.h"
#include "engine/video/yuv_picture.h"
#include "quiet_log.h"

namespace {

using Engine::Video::MovieSource;

constexpr std::size_t kMaxInput = 1 << 20;
constexpr int kMaxSteps = 512;
constexpr int kMaxPictures = 24;
constexpr std::size_t kGuardBytes = 64;
constexpr std::uint8_t kGuard = 0xA5;
constexpr int kPlayedFrames = 90;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  if (size > kMaxInput) return 0;
  auto bytes = std::make_shared<const Engine::Bytes>(data, data + size);
  MovieSource source;
  const auto info = source.Open(bytes);
  if (!info) {
    Check(!source.Error().empty());
    Check(source.Step({}) == MovieSource::Status::Error);
    return 0;
  }
  Check(info->width > 0 && info->width <= MovieSource::kMaxSide);
  Check(info->height > 0 && info->height <= MovieSource::kMaxSide);
  Check(std::isfinite(info->frameRate) && info->frameRate > 0);
  Check(info->frameCountEstimate >= 0);

  const std::size_t pictureBytes = Engine::Video::YuvLayout{info->width, info->height}.TotalBytes();
  std::vector<std::uint8_t> buffer(pictureBytes + kGuardBytes);
  int pictures = 0;
  bool bufferTaken = false;
  MovieSource::Sinks sinks;
  sinks.pictureBuffer = [&]() -> std::uint8_t* {
    Check(!bufferTaken);
    if (pictures >= kMaxPictures) return nullptr;
    std::memset(buffer.data() + pictureBytes, kGuard, kGuardBytes);
    bufferTaken = true;
    return buffer.data();
  };
  sinks.pictureDone = [&](double time, Engine::Video::YuvColor) {
    Check(bufferTaken);
    bufferTaken = false;
    ++pictures;
    Check(std::isfinite(time));
    for (std::size_t i = 0; i < kGuardBytes; ++i) Check(buffer[pictureBytes + i] == kGuard);
  };
  long soundFrames = 0;
  sinks.sound = [&](const float* frames, int count, double) {
    Check(frames != nullptr && count > 0);
    soundFrames += count;
    return soundFrames < 10 * MovieSource::kSoundRate;
  };

  MovieSource::Status status = MovieSource::Status::More;
  for (int step = 0; step < kMaxSteps && status == MovieSource::Status::More; ++step) {
    status = source.Step(sinks);
  }
  if (status != MovieSource::Status::More) {
    Check(status != MovieSource::Status::Error || !source.Error().empty());
    const int before = pictures;
    Check(source.Step(sinks) != MovieSource::Status::More);
    Check(pictures == before);
  }

  Engine::Video::FFmpegVideoPlayer player({.renderer = nullptr, .mixer = nullptr, .deterministic = true, .queueFrames = 4});
  player.Open(bytes, "fuzz");
  player.Prepare();
  Check(player.IsPrepared());
  player.Play();
  for (int frame = 0; frame < kPlayedFrames && player.IsPlaying(); ++frame) {
    player.Update(1.0 / 30.0);
    Check(player.CurrentFrame() >= 0 && player.CurrentFrame() <= player.FrameCount());
  }
  player.Stop();
  return 0;
}
