/*
 * Callbacks over a MemoryFile let vorbisfile read the shared bytes as it would a file.
 * VorbisClip::Open uses a probe decoder to check the stream and take its format, length and loop,
 * and keeps these and the bytes. OpenDecoder opens the stream afresh on each call, so positions
 * are independent, and tells the decoder the clip's channel count before handing it out.
 */
#include "engine/audio/vorbis_clip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/audio/loop_tags.h"

namespace Engine::Audio {

namespace {

struct MemoryFile {
  const Bytes* bytes = nullptr;
  std::size_t at = 0;
};

// Counts in whole items as fread does: with 10 bytes left and items of 4, two are copied and 2 is
// returned. At the end it returns 0.
std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto& file = *static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (file.bytes->size() - file.at) / size);
  std::memcpy(out, file.bytes->data() + file.at, n * size);
  file.at += n * size;
  return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto& file = *static_cast<MemoryFile*>(source);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(file.at) : ogg_int64_t(file.bytes->size());
  const ogg_int64_t target = base + offset;
  // The end itself is allowed, as that is where SEEK_END with offset 0 lands; a refused seek
  // leaves the position alone.
  if (target < 0 || target > ogg_int64_t(file.bytes->size())) return -1;
  file.at = std::size_t(target);
  return 0;
}

long TellMemory(void* source) { return long(static_cast<MemoryFile*>(source)->at); }

// No close callback: the bytes belong to the decoder's shared pointer, not to vorbisfile.
constexpr ov_callbacks kMemoryCallbacks{ReadMemory, SeekMemory, nullptr, TellMemory};

class VorbisDecoder : public IAudioDecoder {
 public:
  explicit VorbisDecoder(std::shared_ptr<const Bytes> bytes) : bytes_(std::move(bytes)) {
    // vorbisfile keeps the address of file_ and calls back through it while the stream is open, so
    // the decoder must stay where it was built.
    file_.bytes = bytes_.get();
    open_ = ov_open_callbacks(&file_, &vf_, nullptr, 0, kMemoryCallbacks) == 0;
  }
  ~VorbisDecoder() override {
    if (open_) ov_clear(&vf_);
  }
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  bool IsOpen() const { return open_; }
  OggVorbis_File& File() { return vf_; }
  void SetChannels(int channels) { channels_ = channels; }

  int Read(float* out, int frames) override {
    // A hole (a lost page) is skipped; anything else that goes wrong ends the sound.
    for (int holes = 0; holes < 64; ++holes) {
      float** pcm = nullptr;
      int link = 0;
      const long n = ov_read_float(&vf_, &pcm, frames, &link);
      if (n == OV_HOLE) continue;
      if (n < 0) return -1;
      const vorbis_info* info = ov_info(&vf_, link);
      if (!info) return -1;
      // Links of a chained stream can differ in channels, so the count comes from the link just
      // read.
      Interleave(pcm, info->channels, int(n), out);
      return int(n);
    }
    return -1;
  }

  bool Seek(std::int64_t frame) override { return ov_pcm_seek(&vf_, frame) == 0; }

 private:
  void Interleave(float** pcm, int sourceChannels, int frames, float* out) const {
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < channels_; ++c) {
        // A mono link fills both sides of a stereo clip from its one channel; channels beyond the
        // clip's count are left out.
        out[i * channels_ + c] = pcm[std::min(c, sourceChannels - 1)][i];
      }
    }
  }

  std::shared_ptr<const Bytes> bytes_;
  MemoryFile file_;
  OggVorbis_File vf_{};
  bool open_ = false;
  int channels_ = 2;
};

std::optional<LoopSection> ReadLoop(OggVorbis_File& vf, std::int64_t frames, const std::string& name) {
  const vorbis_comment* comment = ov_comment(&vf, -1);
  if (!comment) return std::nullopt;
  std::vector<std::string_view> comments;
  for (int i = 0; i < comment->comments; ++i) {
    comments.emplace_back(comment->user_comments[i], std::size_t(comment->comment_lengths[i]));
  }
  return LoopTagReader::Section(LoopTagReader::Read(comments), frames, name);
}

}  // namespace

VorbisClip::VorbisClip(std::string name, std::shared_ptr<const Bytes> bytes, AudioFormat format,
                       std::int64_t frames, std::optional<LoopSection> loop)
    : AudioClip(std::move(name), format, frames, loop), bytes_(std::move(bytes)) {}

std::unique_ptr<VorbisClip> VorbisClip::Open(std::shared_ptr<const Bytes> bytes, std::string name,
                                             std::string& error) {
  VorbisDecoder probe(bytes);
  if (!probe.IsOpen()) {
    error = "not a readable Ogg Vorbis stream";
    return nullptr;
  }
  const vorbis_info* info = ov_info(&probe.File(), -1);
  if (!info || info->channels < 1 || info->rate < 1000) {
    error = "the Vorbis stream has no usable format";
    return nullptr;
  }
  const ogg_int64_t total = ov_pcm_total(&probe.File(), -1);
  const std::int64_t frames = total < 0 ? -1 : std::int64_t(total);
  std::optional<LoopSection> loop = ReadLoop(probe.File(), frames, name);
  // A file with six channels becomes a stereo clip that plays its first two.
  const AudioFormat format{int(info->rate), std::min(info->channels, 2)};
  return std::make_unique<VorbisClip>(std::move(name), std::move(bytes), format, frames, loop);
}

std::unique_ptr<IAudioDecoder> VorbisClip::OpenDecoder() const {
  auto decoder = std::make_unique<VorbisDecoder>(bytes_);
  if (!decoder->IsOpen()) return nullptr;
  // Without this a mono clip's decoder would write the default two floats a frame, twice what
  // DecodeWhole makes room for.
  decoder->SetChannels(Format().channels);
  return decoder;
}

}  // namespace Engine::Audio
