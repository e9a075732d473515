// Turns the bytes of a sound file into a clip, telling the format from the content: Ogg Vorbis,
// Ogg Opus or WAV. Short sounds are decoded whole at once; longer ones stream from their bytes
// as they play.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/bytes.h"

namespace Engine::Audio {

// Sounds shorter than this are decoded whole when opened.
inline constexpr double kDecodeWholeSeconds = 2.0;

// Null, with one line in the log naming the file, when the bytes cannot be decoded.
ClipHandle OpenClip(Bytes bytes, std::string name);

}  // namespace Engine::Audio
