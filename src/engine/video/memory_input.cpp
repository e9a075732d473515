/*
 * Connects FFmpeg's I/O callbacks to the bytes: the context hands `this` back to two static
 * functions, which share one read position. The object must therefore outlive the demuxer that
 * uses its context.
 */
#include "engine/video/memory_input.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "engine/video/ffmpeg_library.h"

namespace Engine::Video {

namespace {
constexpr int kBufferSize = 32 * 1024;
}

// The context takes over the buffer once it exists, so the buffer is freed here only when making
// the context fails. Either failure leaves context_ null.
MemoryInput::MemoryInput(std::shared_ptr<const Bytes> bytes) : bytes_(std::move(bytes)) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  if (!buffer) return;
  context_ = avio_alloc_context(buffer, kBufferSize, 0, this, &MemoryInput::Read, nullptr, &MemoryInput::Seek);
  if (!context_) av_free(buffer);
}

MemoryInput::~MemoryInput() {
  if (!context_) return;
  // The demuxer may have replaced the buffer; free the one the context holds now.
  av_freep(&context_->buffer);
  avio_context_free(&context_);
}

int MemoryInput::Read(void* opaque, std::uint8_t* buffer, int size) {
  auto& self = *static_cast<MemoryInput*>(opaque);
  const auto total = static_cast<std::int64_t>(self.bytes_ ? self.bytes_->size() : 0);
  const std::int64_t left = total - self.position_;
  // FFmpeg wants an error code at the end of the data, not a count of 0.
  if (left <= 0) return AVERROR_EOF;
  const auto count = static_cast<int>(std::min<std::int64_t>(left, size));
  std::memcpy(buffer, self.bytes_->data() + self.position_, static_cast<std::size_t>(count));
  self.position_ += count;
  return count;
}

std::int64_t MemoryInput::Seek(void* opaque, std::int64_t offset, int whence) {
  auto& self = *static_cast<MemoryInput*>(opaque);
  const auto total = static_cast<std::int64_t>(self.bytes_ ? self.bytes_->size() : 0);
  std::int64_t target = 0;
  switch (whence & ~AVSEEK_FORCE) {
    // Only asks for the size, so the position stays where it is.
    case AVSEEK_SIZE: return total;
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = self.position_ + offset; break;
    case SEEK_END: target = total + offset; break;
    default: return AVERROR(EINVAL);
  }
  // The end itself is a valid target: with 100 bytes, 100 is accepted and the next Read reports
  // the end, while 101 is refused.
  if (target < 0 || target > total) return AVERROR(EINVAL);
  self.position_ = target;
  return target;
}

}  // namespace Engine::Video
