/*
 * Looks a code point up in two fixed sets, one for line starts and one for line ends; a character
 * in neither may stand at both places.
 */
#include "engine/ui/line_rules.h"

#include <string_view>

namespace Engine::UI {

namespace {

constexpr std::u32string_view kNoStart = U"。、，．」』）］｝〉》】〕’”!?！？ー‐〜ゝゞヽヾ々ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ・：；";
constexpr std::u32string_view kNoEnd = U"「『（［｛〈《【〔‘“";

}  // namespace

bool LineRules::NoLineStart(char32_t codePoint) { return kNoStart.find(codePoint) != std::u32string_view::npos; }

bool LineRules::NoLineEnd(char32_t codePoint) { return kNoEnd.find(codePoint) != std::u32string_view::npos; }

}  // namespace Engine::UI
