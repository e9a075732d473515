// Replaces the global allocation functions of the test or benchmark executable that includes it
// (in exactly one file) so that it can count the allocations a stretch of code makes.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace Engine::Testing {

inline std::size_t& AllocationCount() {
  static std::size_t count = 0;
  return count;
}

// The largest single allocation since the last reset, and a ceiling above which an allocation
// fails with std::bad_alloc, so that a test can show that code asks for no huge buffer without
// the machine having to provide one.
inline std::size_t& LargestAllocation() {
  static std::size_t largest = 0;
  return largest;
}
inline std::size_t& AllocationCeiling() {
  static std::size_t ceiling = static_cast<std::size_t>(-1);
  return ceiling;
}

// Allocations made during the lifetime of the object.
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  std::size_t Count() const { return AllocationCount() - start_; }

 private:
  std::size_t start_;
};

}  // namespace Engine::Testing

void* operator new(std::size_t size) {
  ++Engine::Testing::AllocationCount();
  if (size > Engine::Testing::LargestAllocation()) Engine::Testing::LargestAllocation() = size;
  if (size > Engine::Testing::AllocationCeiling()) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
