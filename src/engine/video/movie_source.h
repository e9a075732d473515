// The FFmpeg side of movie playback: demuxes a movie held in memory, decodes its first video
// and first audio stream, hands pictures on as Y, U and V planes of the movie's size (copied as
// decoded when they are 8-bit 4:2:0, converted to that otherwise) and sound as 48 kHz stereo
// float. It runs on the decoding thread and hands its output to the sinks it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/bytes.h"
#include "engine/video/yuv_picture.h"

namespace Engine::Video {

struct MovieInfo {
  int width = 0;
  int height = 0;
  double frameRate = 30.0;
  // From the container (its count, or its duration times the frame rate); 0 when it says neither.
  std::int64_t frameCountEstimate = 0;
  bool hasAudio = false;
};

class MovieSource {
 public:
  static constexpr int kSoundRate = 48000;
  static constexpr int kSoundChannels = 2;
  // Pictures larger than this on either side are refused rather than decoded.
  static constexpr int kMaxSide = 4096;

  struct Sinks {
    // A buffer of YuvLayout{width, height}.TotalBytes() for the next picture; null ends the
    // decoding.
    std::function<std::uint8_t*()> pictureBuffer;
    // The picture just written into that buffer, shown at `time` seconds from the start.
    std::function<void(double time, YuvColor color)> pictureDone;
    // Interleaved stereo frames starting at `time`; false ends the decoding.
    std::function<bool(const float* frames, int count, double time)> sound;
  };
  enum class Status { More, End, Error };

  MovieSource();
  ~MovieSource();
  MovieSource(const MovieSource&) = delete;
  MovieSource& operator=(const MovieSource&) = delete;

  // Reads the header and opens the decoders; none (with Error() saying why) when the bytes are
  // not a movie that can be played.
  std::optional<MovieInfo> Open(std::shared_ptr<const Bytes> bytes);
  // Reads one packet and passes on what it decodes to; at the end of the data, what the
  // decoders still hold. After End or Error nothing more comes.
  Status Step(const Sinks& sinks);
  const std::string& Error() const { return error_; }

  // FFmpeg's objects; only the implementation knows them.
  struct Codecs;

 private:
  Status Fail(std::string message);

  std::unique_ptr<Codecs> codecs_;
  std::string error_;
};

}  // namespace Engine::Video
