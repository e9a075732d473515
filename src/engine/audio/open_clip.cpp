/*
 * Turns a sound file's bytes into a playable clip, choosing the decoder from the content first and
 * the file name only as a fallback. The bytes move into shared ownership, and a WAV, Opus or
 * Vorbis clip is opened over them. A clip known to be short is then decoded whole and replaces the
 * streaming one. Failures inside travel up as a null clip plus an error text, which is logged once
 * with the clip's name.
 */
#include "engine/audio/open_clip.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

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
  const std::size_t span = std::min<std::size_t>(bytes.size(), 200);
  static constexpr char kMagic[] = "OpusHead";
  const auto* end = bytes.data() + span;
  // The + 8 leaves out the literal's terminating zero, which would otherwise have to match too.
  return std::search(bytes.data(), end, kMagic, kMagic + 8) != end;
}

bool HasAt(const Bytes& bytes, std::size_t at, std::string_view magic) {
  // Testing `at` first keeps the unsigned subtraction from wrapping round.
  return at <= bytes.size() && bytes.size() - at >= magic.size() &&
         std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

enum class OggKind { Vorbis, Opus, Unknown };

// The first packet of the first page names the codec. When it is damaged, an Opus header a
// little further on or the file's name still tell an Opus file, so that its error says so.
OggKind KindOf(const Bytes& bytes, std::string_view name) {
  // Byte 26 of an Ogg page header counts the segment table entries after the 27 fixed bytes: with
  // one entry the packet starts at 28. A shorter file gets its own size, so neither magic matches.
  const std::size_t firstPacket = bytes.size() > 26 ? 27 + std::size_t{bytes[26]} : bytes.size();
  if (HasAt(bytes, firstPacket, "OpusHead")) return OggKind::Opus;
  if (HasAt(bytes, firstPacket, "\x01vorbis")) return OggKind::Vorbis;
  if (LooksLikeOpus(bytes) || name.ends_with(".opus")) return OggKind::Opus;
  if (name.ends_with(".ogg")) return OggKind::Vorbis;
  return OggKind::Unknown;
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
  switch (KindOf(*bytes, name)) {
    case OggKind::Opus: return OpusClip::Open(std::move(bytes), std::move(name), error);
    case OggKind::Vorbis: return VorbisClip::Open(std::move(bytes), std::move(name), error);
    case OggKind::Unknown: break;
  }
  error = "an Ogg file whose first packet is neither a Vorbis nor an Opus header";
  return nullptr;
}

}  // namespace

ClipHandle OpenClip(Bytes bytes, std::string name) {
  std::string error;
  // Copied because `name` is moved away before the errors below need it.
  const std::string logName = name;
  std::unique_ptr<AudioClip> clip =
      OpenStreaming(std::make_shared<const Bytes>(std::move(bytes)), std::move(name), error);
  if (!clip) {
    Log::Error("cannot play " + logName + ": " + error);
    return nullptr;
  }
  const AudioClip& opened = *clip;
  // An unknown length gives -1 seconds, which would pass as short, so the frame count is tested
  // first and such clips stay streaming.
  if (opened.LengthFrames() >= 0 && opened.LengthSeconds() < kDecodeWholeSeconds) {
    ClipHandle whole = PcmClip::DecodeWhole(opened);
    if (!whole) Log::Error("cannot play " + logName + ": it holds no sound that decodes");
    return whole;
  }
  return ClipHandle(std::move(clip));
}

}  // namespace Engine::Audio
