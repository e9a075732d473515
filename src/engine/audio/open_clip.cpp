/*
 * OpenClip puts the bytes behind a shared pointer, picks a clip class by looking at the content,
 * and then decides between streaming and decoding up front. The clip opened first streams in
 * either case; a short one merely serves as the source for PcmClip::DecodeWhole and is then
 * dropped. Failures come back from OpenStreaming as a null clip with a text in error, which
 * OpenClip turns into the log line.
 */
#include "engine/audio/open_clip.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/audio/opus_clip.h"
#include "engine/audio/pcm_clip.h"
#include "engine/audio/vorbis_clip.h"
#include "engine/audio/wav_clip.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/log.h"

namespace Engine::Audio {

namespace {

bool IsOgg(const Bytes& bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

// The first page of an Opus stream carries its identification header.
bool LooksLikeOpus(const Bytes& bytes) {
  // Only the start is searched, so the same letters deep inside a Vorbis file do not mislead.
  const std::size_t span = std::min<std::size_t>(bytes.size(), 200);
  static constexpr char kMagic[] = "OpusHead";
  const auto* end = bytes.data() + span;
  // kMagic + 8 leaves out the literal's terminating zero, which need not follow in the page.
  return std::search(bytes.data(), end, kMagic, kMagic + 8) != end;
}

std::unique_ptr<AudioClip> OpenStreaming(std::shared_ptr<const Bytes> bytes, std::string name, std::string& error) {
  if (WavReader::Recognise(*bytes)) {
    const WavParseResult wav = WavReader::Parse(*bytes);
    if (!wav.Ok()) {
      error = wav.error;
      return nullptr;
    }
    if (wav.info.truncated) Log::Warning(name + ": the WAV file is shorter than its header says; playing what is there");
    if (wav.info.frames == 0) {
      error = "the WAV file holds no samples";
      return nullptr;
    }
    return std::make_unique<WavClip>(std::move(name), std::move(bytes), wav.info);
  }
  if (!IsOgg(*bytes)) {
    error = "not an Ogg Vorbis, Ogg Opus or WAV file";
    return nullptr;
  }
  if (LooksLikeOpus(*bytes)) return OpusClip::Open(std::move(bytes), std::move(name), error);
  return VorbisClip::Open(std::move(bytes), std::move(name), error);
}

}  // namespace

ClipHandle OpenClip(Bytes bytes, std::string name) {
  std::string error;
  // Kept because name is moved away before the messages below need it.
  const std::string logName = name;
  std::unique_ptr<AudioClip> clip =
      OpenStreaming(std::make_shared<const Bytes>(std::move(bytes)), std::move(name), error);
  if (!clip) {
    Log::Error("cannot play " + logName + ": " + error);
    return nullptr;
  }
  const AudioClip& opened = *clip;
  // A length of -1 means unknown; such a clip streams, since nothing bounds what decoding it whole
  // would hold.
  if (opened.LengthFrames() >= 0 && opened.LengthSeconds() < kDecodeWholeSeconds) {
    ClipHandle whole = PcmClip::DecodeWhole(opened);
    if (!whole) Log::Error("cannot play " + logName + ": it holds no sound that decodes");
    return whole;
  }
  return ClipHandle(std::move(clip));
}

}  // namespace Engine::Audio
