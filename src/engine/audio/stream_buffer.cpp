/*
 * The two frame counters run on without wrapping at the capacity, and masking one gives its place
 * in the ring, so full and empty need no extra flag. Write copies samples and then publishes them
 * by a release store of writeFrame_; Read does the same with readFrame_ to hand the room back.
 * Clear only leaves a request, which ApplyClear carries out on the audio thread, so readFrame_ has
 * a single writing thread.
 */
#include "engine/audio/stream_buffer.h"

#include <algorithm>
#include <cstring>

namespace Engine::Audio {

namespace {

// 24000 frames become 32768; the masking in Write and Read needs a power of two.
std::uint64_t PowerOfTwo(int frames) {
  std::uint64_t size = 1;
  while (size < std::uint64_t(std::max(frames, 1))) size <<= 1;
  return size;
}

}  // namespace

StreamBuffer::StreamBuffer(int channels, int capacityFrames)
    : channels_(channels), capacity_(PowerOfTwo(capacityFrames)),
      samples_(new float[capacity_ * std::uint64_t(channels)]()) {}

int StreamBuffer::Space() const {
  const std::uint64_t used = writeFrame_.load(std::memory_order_relaxed) - readFrame_.load(std::memory_order_acquire);
  return int(capacity_ - std::min(used, capacity_));
}

int StreamBuffer::Write(const float* frames, int count) {
  const std::uint64_t write = writeFrame_.load(std::memory_order_relaxed);
  const int n = std::min(count, Space());
  for (int done = 0; done < n;) {
    const std::uint64_t at = (write + std::uint64_t(done)) & (capacity_ - 1);
    // Up to the end of the ring, then again from its start: 5 frames at position 6 of 8 go as 2
    // and 3.
    const int run = int(std::min<std::uint64_t>(std::uint64_t(n - done), capacity_ - at));
    std::memcpy(samples_.get() + at * channels_, frames + std::size_t(done) * channels_,
                std::size_t(run * channels_) * sizeof(float));
    done += run;
  }
  writeFrame_.store(write + std::uint64_t(n), std::memory_order_release);
  return std::max(n, 0);
}

int StreamBuffer::Read(float* out, int count) {
  const std::uint64_t read = readFrame_.load(std::memory_order_relaxed);
  const std::uint64_t available = writeFrame_.load(std::memory_order_acquire) - read;
  const int n = int(std::min<std::uint64_t>(std::uint64_t(std::max(count, 0)), available));
  for (int done = 0; done < n;) {
    const std::uint64_t at = (read + std::uint64_t(done)) & (capacity_ - 1);
    const int run = int(std::min<std::uint64_t>(std::uint64_t(n - done), capacity_ - at));
    std::memcpy(out + std::size_t(done) * channels_, samples_.get() + at * channels_,
                std::size_t(run * channels_) * sizeof(float));
    done += run;
  }
  readFrame_.store(read + std::uint64_t(n), std::memory_order_release);
  return n;
}

void StreamBuffer::Clear() {
  // The target is stored before the count is raised with release, so ApplyClear sees it once it
  // sees the new count.
  clearTo_.store(writeFrame_.load(std::memory_order_acquire), std::memory_order_relaxed);
  clearsAsked_.fetch_add(1, std::memory_order_release);
}

bool StreamBuffer::ApplyClear() {
  const std::uint32_t asked = clearsAsked_.load(std::memory_order_acquire);
  if (asked == clearsDone_.load(std::memory_order_relaxed)) return false;
  const std::uint64_t to = clearTo_.load(std::memory_order_relaxed);
  // Reading may already have gone past the target, and must not move back.
  if (to > readFrame_.load(std::memory_order_relaxed)) readFrame_.store(to, std::memory_order_release);
  // Zeroed before clearsDone_ is published, so that PlayedFrames, on finding the counts equal, no
  // longer gets the old value.
  played_.store(0, std::memory_order_relaxed);
  clearsDone_.store(asked, std::memory_order_release);
  return true;
}

std::int64_t StreamBuffer::PlayedFrames() const {
  if (clearsAsked_.load(std::memory_order_acquire) != clearsDone_.load(std::memory_order_acquire)) return 0;
  return played_.load(std::memory_order_relaxed);
}

}  // namespace Engine::Audio
