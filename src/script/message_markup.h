// The inline markup of message lines turned into what the window shows and the log keeps:
// `\n` breaks, `<c…>` colours as rich-text tags, plain spaces as wide ones. The message
// command and the search for a save's line after a script edit must agree on it.
#pragma once

#include <string>
#include <string_view>

namespace ADV::Common {

std::string ConvertMessageMarkup(std::string_view message);

}  // namespace ADV::Common
