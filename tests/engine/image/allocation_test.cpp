// A header may claim any size; the decoder must not believe it with memory. Watches the
// largest allocation made while files that lie about their size are decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/image/image_decoder.h"
#include "image_test_support.h"

namespace {

// A local static with a constant start value: using it allocates nothing, so operator new can call
// this even before main runs.
std::size_t& LargestAllocation() {
  static std::size_t largest = 0;
  return largest;
}

}  // namespace

// Replaces the allocator for the whole program this is linked into. It takes memory from malloc,
// since using new here would call itself. A size of 0 asks for 1 byte because malloc(0) may return
// null, which new must not.
void* operator new(std::size_t size) {
  LargestAllocation() = std::max(LargestAllocation(), size);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The delete operators are replaced along with new, because memory from malloc has to go back
// through free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

struct Liar {
  const char* name;
  ImageTest::Bytes bytes;
  // GoogleTest finds this when it prints a parameter, and shows the name instead of the file's
  // bytes.
  friend void PrintTo(const Liar& c, std::ostream* out) { *out << c.name; }
};

class LyingHeader : public testing::TestWithParam<Liar> {};

TEST_P(LyingHeader, AllocatesNoMoreThanTheFallback) {
  const ImageTest::Bytes bytes = GetParam().bytes;
  // Reset after the input was copied, so that the copy does not count.
  LargestAllocation() = 0;
  const Engine::DecodeResult result = Engine::TryDecodeImage(bytes, GetParam().name);
  EXPECT_FALSE(result.Ok());
  // 16384 bytes, a 64 x 64 picture at four bytes a pixel. Believing a header of 8000 x 8000 would
  // take 256000000.
  EXPECT_LE(LargestAllocation(), std::size_t{64} * 64 * 4) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LyingHeader,
    testing::Values(Liar{"PngAtTheSideLimit", ImageTest::PngWithSize(ImageTest::ReadFixture("rgba.png"), 8000, 8000)},
                    Liar{"PngTall", ImageTest::PngWithSize(ImageTest::ReadFixture("interlaced.png"), 9, 16000)},
                    Liar{"JpegLarge", ImageTest::JpegWithSize(ImageTest::ReadFixture("quadrants.jpg"), 8000, 8000)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
