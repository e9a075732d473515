// The committed pictures of the image tests, and the surgery the bad-input tests do on them:
// cutting a file short, rewriting a header's size, keeping chunk checksums valid so that the
// fault reaches the part of the decoder it is meant for.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/image.h"

namespace ImageTest {

using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

inline Bytes ReadFixture(std::string_view name) {
  std::ifstream in(std::string(IMAGE_FIXTURES) + "/" + std::string(name), std::ios::binary);
  EXPECT_TRUE(in) << name;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::uint32_t ReadBigEndian(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

inline void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int count = 4) {
  for (int i = 0; i < count; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * (count - 1 - i)));
  }
}

// Where the chunk of this type starts (its length field); the caller knows it is there.
inline std::size_t FindChunk(const Bytes& png, std::string_view type) {
  std::size_t at = 8;
  while (at + 8 <= png.size() && std::string_view(reinterpret_cast<const char*>(&png[at + 4]), 4) != type) {
    at += 12 + ReadBigEndian(png, at);
  }
  return at;
}

inline void FixChunkCrc(Bytes& png, std::size_t chunk) {
  const std::uint32_t length = ReadBigEndian(png, chunk);
  PutBigEndian(png, chunk + 8 + length, Crc32(&png[chunk + 4], length + 4));
}

inline Bytes PngWithSize(Bytes png, std::uint32_t width, std::uint32_t height) {
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  FixChunkCrc(png, 8);
  return png;
}

// Rewrites the frame header (SOF0 or SOF2) of a JPEG.
inline Bytes JpegWithSize(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
  for (std::size_t at = 2; at + 9 < jpeg.size(); ++at) {
    if (jpeg[at] == 0xFF && (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2)) {
      PutBigEndian(jpeg, at + 5, height, 2);
      PutBigEndian(jpeg, at + 7, width, 2);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

inline Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

inline Engine::Image Pattern(int width, int height, bool withAlpha) {
  Engine::Image image = Engine::MakeImage(width, height, {0, 0, 0, 255});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y) * image.RowBytes() + static_cast<std::size_t>(x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 7 + y);
      p[1] = static_cast<std::uint8_t>(y * 13);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      if (withAlpha) p[3] = static_cast<std::uint8_t>((x + y * 3) * 17);
    }
  }
  return image;
}

}  // namespace ImageTest
