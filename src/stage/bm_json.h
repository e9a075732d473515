// The timing description of a frame-folder animation: the source animation's frame rate, its
// frame count and how many source frames each picture is held. Missing or malformed members
// read as 0; a text that is not a JSON object gives all zeros.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ADV::Stage {

struct BMJson {
  std::int32_t framerate = 0;
  std::int32_t num = 0;
  std::int32_t duration = 0;

  // None when the text is not a JSON object.
  static std::optional<BMJson> CreateFromJSON(std::string_view text);
  // Seconds per picture (duration / framerate); none when that is not a positive finite time.
  std::optional<float> SecondsPerFrame() const;
};

}  // namespace ADV::Stage
