#include "engine/text/line_filler.h"

namespace Engine::Text {

std::vector<int> LineFiller::Fill(std::u32string_view paragraph, std::span<const float> advances,
                                  std::span<const int> opportunities, float width) {
  std::vector<int> starts{0};
  const int count = static_cast<int>(std::min(paragraph.size(), advances.size()));
  std::size_t nextOpportunity = 0;
  int lineStart = 0;
  int lastOpportunity = -1;
  float x = 0;
  for (int i = 0; i < count; ++i) {
    while (nextOpportunity < opportunities.size() && opportunities[nextOpportunity] < i) ++nextOpportunity;
    if (nextOpportunity < opportunities.size() && opportunities[nextOpportunity] == i && i > lineStart) {
      lastOpportunity = i;
    }
    const float advance = advances[static_cast<std::size_t>(i)];
    if (x + advance > width + 0.01f && i > lineStart && !IsSpace(paragraph[static_cast<std::size_t>(i)])) {
      lineStart = lastOpportunity > lineStart ? lastOpportunity : i;
      starts.push_back(lineStart);
      lastOpportunity = -1;
      x = 0;
      for (int j = lineStart; j < i; ++j) x += advances[static_cast<std::size_t>(j)];
    }
    x += advance;
  }
  return starts;
}

}  // namespace Engine::Text
