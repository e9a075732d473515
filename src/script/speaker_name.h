// The speaker of a spoken line: the text between the first 【 and the first 】： after it,
// when 【 comes first. Shared by the reader (which splits name and text) and its queries.
#pragma once

#include <optional>
#include <string_view>

namespace ADV::Common {

struct SpeakerSplit {
  std::string_view name;  // between the brackets
  std::string_view text;  // after 】：
};

std::optional<SpeakerSplit> SplitSpeaker(std::string_view line);

}  // namespace ADV::Common
