#include "script/speaker_name.h"

#include "engine/core/text_search.h"

namespace ADV::Common {
namespace {

constexpr std::string_view kNameOpen = "\xE3\x80\x90";               // 【
constexpr std::string_view kNameClose = "\xE3\x80\x91\xEF\xBC\x9A";  // 】：

}  // namespace

std::optional<SpeakerSplit> SplitSpeaker(std::string_view line) {
  // Spoken lines begin with the bracket; only other lines need the search. The first 】：
  // counts, so when 【 is not at the start the close search begins at the start too.
  const bool atStart = line.size() >= 3 && line[0] == kNameOpen[0] && line[1] == kNameOpen[1] &&
                       line[2] == kNameOpen[2];
  const std::size_t open = atStart ? 0 : Engine::TextSearch::Find(line, kNameOpen);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = Engine::TextSearch::Find(line, kNameClose, atStart ? kNameOpen.size() : 0);
  if (close == std::string_view::npos || close < open) return std::nullopt;
  const std::size_t nameStart = open + kNameOpen.size();
  return SpeakerSplit{line.substr(nameStart, close - nameStart), line.substr(close + kNameClose.size())};
}

}  // namespace ADV::Common
