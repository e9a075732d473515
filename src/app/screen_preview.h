// `advplay --screen NAME`: opens the layout screen NAME of the game folder on its own, drawn in
// the window or headless, with the screen's controller or, when the program has none for it,
// one that reports every button, toggle and slider to the trace. For writing and testing layouts.
#pragma once

#include <ostream>
#include <string>

#include "app/headless_runner.h"

namespace App {

// `font`: the game's own font file, or "" for the default fonts.
int RunScreenPreview(const RunnerOptions& options, const std::string& font, std::ostream& err);

}  // namespace App
