// Colours written the way web pages write them: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one
// of the standard CSS colour names, case-insensitive. Scripts and layouts name colours this way
// (a background that is a colour, a film's tint); anything else is refused, not guessed.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/color.h"

namespace Engine::HtmlColor {

// The colour, straight alpha; none when the text is neither a hex form nor a known name.
std::optional<Color> Parse(std::string_view text);

}  // namespace Engine::HtmlColor
