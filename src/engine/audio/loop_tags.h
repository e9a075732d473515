// The loop section of a music file from its comments: LOOPSTART and LOOPLENGTH (or LOOPEND,
// the first frame after the loop), in samples of the file's own rate, as most game audio tools
// write them. Tags that cannot mark a loop inside the file give no section and say why.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace Engine::Audio {

struct LoopTags {
  std::optional<std::int64_t> start;
  std::optional<std::int64_t> length;
  std::optional<std::int64_t> end;
  bool Any() const { return start || length || end; }
};

class LoopTagReader {
 public:
  // From "KEY=VALUE" comments; keys in any case, values whole numbers of samples.
  static LoopTags Read(std::span<const std::string_view> comments);
  // The section the tags mark in a file of `lengthFrames` frames (-1: unknown). Logs, naming the
  // clip, when tags are present but unusable.
  static std::optional<LoopSection> Section(const LoopTags& tags, std::int64_t lengthFrames,
                                            std::string_view clipName);
};

}  // namespace Engine::Audio
