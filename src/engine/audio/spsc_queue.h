// A bounded queue between exactly one producer thread and one consumer thread, without locks
// and without allocating after construction: the mixer's commands travel through it to the
// audio thread, and what the audio thread is done with travels back.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

namespace Engine::Audio {

template <typename T>
class SpscQueue {
 public:
  // Room for `capacity` items, rounded up to a power of two.
  explicit SpscQueue(std::size_t capacity) : mask_(RoundUp(capacity) - 1), items_(new T[mask_ + 1]) {}

  // Producer: false when the queue is full (the item is left as it was).
  bool Push(T& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) > mask_) return false;
    items_[tail & mask_] = std::move(item);
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }
  bool Push(T&& item) { return Push(item); }

  // Consumer: the oldest item, none when the queue is empty.
  std::optional<T> Pop() {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    std::optional<T> item(std::move(items_[head & mask_]));
    head_.store(head + 1, std::memory_order_release);
    return item;
  }

 private:
  static std::size_t RoundUp(std::size_t n) {
    std::size_t size = 1;
    while (size < n) size <<= 1;
    return size;
  }

  const std::size_t mask_;
  std::unique_ptr<T[]> items_;
  // Apart, so that the two threads do not fight over one cache line.
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace Engine::Audio
