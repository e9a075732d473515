/*
 * Open makes a throwaway decoder to check that the stream opens and to take its length and loop
 * tags, then builds a clip that holds the shared bytes and those facts. Each OpenDecoder call
 * creates its own opusfile handle over the same bytes, so decoders of one clip keep separate
 * positions. The length is taken first because ReadLoop passes it on to LoopTagReader.
 */
#include "engine/audio/opus_clip.h"

#include <opus/opusfile.h>

#include <vector>

#include "engine/audio/loop_tags.h"

namespace Engine::Audio {

namespace {

class OpusDecoder : public IAudioDecoder {
 public:
  explicit OpusDecoder(std::shared_ptr<const Bytes> bytes) : bytes_(std::move(bytes)) {
    // opusfile reads the bytes in place; the decoder keeps them alive.
    file_ = op_open_memory(bytes_->data(), bytes_->size(), nullptr);
  }
  ~OpusDecoder() override {
    if (file_) op_free(file_);
  }
  OpusDecoder(const OpusDecoder&) = delete;
  OpusDecoder& operator=(const OpusDecoder&) = delete;

  OggOpusFile* File() const { return file_; }

  // One call may give fewer frames than asked for, and 0 means the end. opusfile counts its buffer
  // in floats, hence frames * 2, but returns frames. A hole in the data is skipped by reading
  // again; 64 in a row end in -1, so a damaged file cannot hold the caller here.
  int Read(float* out, int frames) override {
    for (int holes = 0; holes < 64; ++holes) {
      const int n = op_read_float_stereo(file_, out, frames * 2);
      if (n == OP_HOLE) continue;
      return n < 0 ? -1 : n;
    }
    return -1;
  }

  bool Seek(std::int64_t frame) override { return op_pcm_seek(file_, frame) == 0; }

 private:
  std::shared_ptr<const Bytes> bytes_;
  OggOpusFile* file_ = nullptr;
};

std::optional<LoopSection> ReadLoop(OggOpusFile* file, std::int64_t frames, const std::string& name) {
  const OpusTags* tags = op_tags(file, -1);
  if (!tags) return std::nullopt;
  std::vector<std::string_view> comments;
  for (int i = 0; i < tags->comments; ++i) {
    comments.emplace_back(tags->user_comments[i], std::size_t(tags->comment_lengths[i]));
  }
  return LoopTagReader::Section(LoopTagReader::Read(comments), frames, name);
}

}  // namespace

OpusClip::OpusClip(std::string name, std::shared_ptr<const Bytes> bytes, std::int64_t frames,
                   std::optional<LoopSection> loop)
    : AudioClip(std::move(name), AudioFormat{48000, 2}, frames, loop), bytes_(std::move(bytes)) {}

std::unique_ptr<OpusClip> OpusClip::Open(std::shared_ptr<const Bytes> bytes, std::string name, std::string& error) {
  OpusDecoder probe(bytes);
  if (!probe.File()) {
    error = "not a readable Ogg Opus stream";
    return nullptr;
  }
  const ogg_int64_t total = op_pcm_total(probe.File(), -1);
  // Every negative opusfile code becomes -1, the mark for an unknown length.
  const std::int64_t frames = total < 0 ? -1 : std::int64_t(total);
  std::optional<LoopSection> loop = ReadLoop(probe.File(), frames, name);
  return std::make_unique<OpusClip>(std::move(name), std::move(bytes), frames, loop);
}

std::unique_ptr<IAudioDecoder> OpusClip::OpenDecoder() const {
  auto decoder = std::make_unique<OpusDecoder>(bytes_);
  if (!decoder->File()) return nullptr;
  return decoder;
}

}  // namespace Engine::Audio
