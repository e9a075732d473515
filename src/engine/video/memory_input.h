// A movie file held in memory as FFmpeg's input: the demuxer reads and seeks in the bytes
// through a custom I/O context instead of a file, so movies can come from archives.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/bytes.h"

struct AVIOContext;

namespace Engine::Video {

class MemoryInput {
 public:
  explicit MemoryInput(std::shared_ptr<const Bytes> bytes);
  ~MemoryInput();
  MemoryInput(const MemoryInput&) = delete;
  MemoryInput& operator=(const MemoryInput&) = delete;

  // Null when FFmpeg could not allocate one.
  AVIOContext* Context() const { return context_; }

 private:
  static int Read(void* opaque, std::uint8_t* buffer, int size);
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

  std::shared_ptr<const Bytes> bytes_;
  std::int64_t position_ = 0;
  AVIOContext* context_ = nullptr;
};

}  // namespace Engine::Video
