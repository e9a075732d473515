// A sound ready to play, shared by every player that plays it. A clip knows its format, its
// length and the loop section its tags mark; the samples come from decoders it opens, one per
// playback, so that a long file streams from its bytes instead of sitting decoded in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine::Audio {

struct AudioFormat {
  int sampleRate = 48000;
  int channels = 2;
  bool operator==(const AudioFormat&) const = default;
};

// In frames of the clip's own rate: the loop plays [start, start + length) again and again.
struct LoopSection {
  std::int64_t start = 0;
  std::int64_t length = 0;
};

// Reads a clip's samples on the audio thread. Interleaved float in -1..1, at the clip's format.
class IAudioDecoder {
 public:
  virtual ~IAudioDecoder() = default;
  // Up to `frames` frames into `out`; the number read, 0 at the end, -1 on a decode error
  // (the sound then ends; the decoder is not used again).
  virtual int Read(float* out, int frames) = 0;
  // To an absolute frame; false when the stream cannot seek there.
  virtual bool Seek(std::int64_t frame) = 0;
};

class AudioClip {
 public:
  AudioClip(std::string name, AudioFormat format, std::int64_t lengthFrames,
            std::optional<LoopSection> loop)
      : name_(std::move(name)), format_(format), lengthFrames_(lengthFrames), loop_(loop) {}
  virtual ~AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  AudioFormat Format() const { return format_; }
  // -1 when the container does not say.
  std::int64_t LengthFrames() const { return lengthFrames_; }
  double LengthSeconds() const {
    return lengthFrames_ < 0 ? -1.0 : double(lengthFrames_) / format_.sampleRate;
  }
  // The section marked by the file's loop tags; none when the file has none (or they are unusable).
  const std::optional<LoopSection>& Loop() const { return loop_; }

  // A decoder positioned at frame 0; null when the bytes cannot be decoded after all.
  virtual std::unique_ptr<IAudioDecoder> OpenDecoder() const = 0;

 private:
  std::string name_;
  AudioFormat format_;
  std::int64_t lengthFrames_;
  std::optional<LoopSection> loop_;
};

using ClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace Engine::Audio
