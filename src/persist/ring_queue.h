// A first-in first-out queue in one ring of memory, read at the front and written at the
// back. Both ends run through memory in order, which the processor sees coming; a queue of
// scattered chunks makes it wait for entries that were written long before they are read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ADV::Manager {

template <typename T>
class RingQueue {
 public:
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // The k-th entry from the front; k < Size().
  T& At(std::size_t k) { return ring_[(head_ + k) & (ring_.size() - 1)]; }
  T& Back() { return At(size_ - 1); }

  void Push(const T& value) {
    if (size_ == ring_.size()) Grow();
    At(size_++) = value;
  }
  T Pop() {
    const T front = At(0);
    head_ = (head_ + 1) & (ring_.size() - 1);
    --size_;
    return front;
  }

 private:
  // The ring keeps a size that is a power of two, so that a position wraps with a mask.
  void Grow() {
    std::vector<T> larger(std::max<std::size_t>(ring_.size() * 2, 1024));
    for (std::size_t k = 0; k < size_; ++k) larger[k] = At(k);
    ring_ = std::move(larger);
    head_ = 0;
  }

  std::vector<T> ring_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace ADV::Manager
