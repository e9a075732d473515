// Fuzz targets feed the readers damaged input on purpose: the warnings each input causes would
// drown the fuzzer's own report, so the log is silenced once per process.
#pragma once

#include <string_view>

#include "engine/core/log.h"

namespace Fuzz {

inline void QuietLog() {
  static const bool quiet = [] {
    Engine::Log::SetSink([](const Engine::Log::Entry&) {});
    return true;
  }();
  (void)quiet;
}

}  // namespace Fuzz
