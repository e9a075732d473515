// The samples a stream's producer has written and the mixer has not yet played: a ring of
// interleaved floats with one writer thread and the audio thread reading, no locks. A clear
// from the main thread drops what was written before it without stopping the writer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Engine::Audio {

class StreamBuffer {
 public:
  StreamBuffer(int channels, int capacityFrames);

  int Channels() const { return channels_; }
  // Producer.
  int Write(const float* frames, int count);
  int Space() const;
  // Audio thread: up to `count` frames; the number read.
  int Read(float* out, int count);
  // Main thread: everything written so far is to be dropped; the played count restarts.
  void Clear();
  // Audio thread: carries out a pending clear. Returns true when it did.
  bool ApplyClear();
  void CountPlayed(int frames) { played_.fetch_add(frames, std::memory_order_relaxed); }
  // 0 while a clear is pending, so that a caller never sees the count from before it.
  std::int64_t PlayedFrames() const;

 private:
  const int channels_;
  const std::uint64_t capacity_;  // frames, a power of two
  std::unique_ptr<float[]> samples_;
  alignas(64) std::atomic<std::uint64_t> readFrame_{0};
  alignas(64) std::atomic<std::uint64_t> writeFrame_{0};
  std::atomic<std::uint64_t> clearTo_{0};
  std::atomic<std::uint32_t> clearsAsked_{0};
  std::atomic<std::uint32_t> clearsDone_{0};
  std::atomic<std::int64_t> played_{0};
};

}  // namespace Engine::Audio
