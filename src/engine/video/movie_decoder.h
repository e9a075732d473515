// Decodes one movie on a thread of its own, a few pictures ahead of what is shown: pictures
// wait in a short queue, as Y, U and V planes, for the main thread to take them when they are due;
// sound goes straight into an audio stream. Destroying the decoder stops and joins the thread,
// whatever it was waiting for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/i_audio_stream.h"
#include "engine/video/movie_source.h"

namespace Engine::Video {

struct MovieFrame {
  std::int64_t index = 0;  // 0 for the first picture
  double time = 0;         // seconds from the start of the movie
  std::vector<std::uint8_t> planes;  // YuvLayout of the movie's size
  YuvColor color;
};

class MovieDecoder {
 public:
  struct Options {
    // Decoded pictures kept ready.
    int queueFrames = 4;
    // Where the sound goes; none: it is decoded and dropped.
    Audio::IAudioStream* audio = nullptr;
  };

  MovieDecoder(std::shared_ptr<const Bytes> bytes, Options options);
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // The header has been read, or found unusable.
  bool Opened() const { return opened_.load(); }
  void WaitUntilOpened() const;
  // The movie's description; none before Opened and for a file that cannot be played.
  std::optional<MovieInfo> Info() const;
  // What went wrong since the last call (empty when nothing did); decoding has then ended.
  std::string TakeProblem();

  // The latest decoded picture due at `time`, older ones dropped; none when the next picture
  // is later or not decoded yet. With `wait`, first waits until the picture of `time` is
  // known: a later one is decoded, the movie has ended, or the thread waits for room in the
  // audio stream (whose sound is then ahead of the picture).
  std::optional<MovieFrame> TakeFrameAt(double time, bool wait);
  // Gives a taken picture's buffer back for a later one.
  void Recycle(MovieFrame frame);

  // Every picture has been decoded and taken.
  bool Finished() const;
  // Pictures decoded so far; once Finished, the movie's frame count.
  std::int64_t DecodedFrames() const;
  // When the last decoded picture ends.
  double EndTime() const;
  // The movie time of the first sound frame written; none before it is written.
  std::optional<double> SoundStartTime() const;

 private:
  void Run(std::shared_ptr<const Bytes> bytes);
  std::uint8_t* PictureBuffer();
  void PictureDone(double time, YuvColor color);
  bool WriteSound(const float* frames, int count, double time);
  bool DueKnown(double time) const;  // with mutex_ held

  Options options_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::atomic<bool> opened_{false};
  std::atomic<bool> stop_{false};
  bool ended_ = false;
  bool waitingForSound_ = false;
  std::optional<MovieInfo> info_;
  std::string problem_;
  std::deque<MovieFrame> queue_;
  std::vector<std::vector<std::uint8_t>> spare_;
  MovieFrame filling_;  // the decoding thread's picture being written
  std::int64_t decoded_ = 0;
  double endTime_ = 0;
  std::atomic<double> soundStart_{-1.0};
  std::thread thread_;
};

}  // namespace Engine::Video
