/*
 * Routes log lines to one process-wide sink, or to standard error while that sink is empty.
 * Capture swaps in a sink of its own and restores the earlier one, so nested captures must end in
 * reverse order.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace Engine::Log {
namespace {

// A function-local static is built on first use, so logging works even during static
// initialisation.
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: break;
  }
  return "error";
}

void Write(Level level, std::string_view message) {
  if (const Sink& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  std::fprintf(stderr, "advplay: %s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
               message.data());
}

Sink SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

// lines_ is declared before previous_, so it exists before the sink that fills it is installed.
Capture::Capture()
    : previous_(SetSink([this](Level level, std::string_view message) {
        lines_.push_back(std::string(LevelName(level)) + ": " + std::string(message));
      })) {}

Capture::~Capture() { SetSink(std::move(previous_)); }

bool Capture::Contains(std::string_view text) const {
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace Engine::Log
