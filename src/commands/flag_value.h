// How the four flag commands read their value: `true` and `false` in any letter case, else
// a decimal integer. A value that is neither is logged and leaves the element as it was.
#pragma once

#include <optional>
#include <string_view>

#include "script/script_command.h"

namespace ADV::Commands {

// The formula of an `lwrk` line: what follows its first `=`.
std::string_view FormulaOf(std::string_view line);
// A formula's result as an int; out-of-range values saturate instead of being undefined.
int TruncateToInt(float value);

std::optional<int> ReadFlagValue(const ADV::Common::ScriptCommand& command,
                                 std::optional<bool>* truth = nullptr);

}  // namespace ADV::Commands
