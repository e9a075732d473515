#include "engine/text/line_filler.h"

#include "engine/ui/line_rules.h"

namespace Engine::Text {

namespace {

// Where to cut a stretch that has no allowed break: at `at`, or as little before it as keeps
// the rules; at `at` again when the whole stretch is one unbreakable run of such marks.
int ForcedCut(std::u32string_view paragraph, int lineStart, int at) {
  for (int cut = at; cut > lineStart + 1; --cut) {
    const auto index = static_cast<std::size_t>(cut);
    if (!LineFiller::NoLineStart(paragraph[index]) && !LineFiller::NoLineEnd(paragraph[index - 1])) return cut;
  }
  return at;
}

}  // namespace

bool LineFiller::NoLineStart(char32_t codePoint) { return UI::LineRules::NoLineStart(codePoint); }

bool LineFiller::NoLineEnd(char32_t codePoint) { return UI::LineRules::NoLineEnd(codePoint); }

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
      lineStart = lastOpportunity > lineStart ? lastOpportunity : ForcedCut(paragraph, lineStart, i);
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
