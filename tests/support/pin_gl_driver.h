// For tests whose runner makes and drops a GL context of its own: a headless context made and
// dropped here first loads Mesa's driver, which is then kept loaded (see keep_gl_driver.h), so
// that the leak checker does not count what the driver keeps in its globals.
#pragma once

#include "engine/platform/platform.h"
#include "support/keep_gl_driver.h"

namespace TestSupport {

inline void PinGlDriver() {
  Engine::PlatformOptions headless;
  headless.headless = true;
  auto probe = Engine::Platform::Open(headless);
  KeepGlDriverLoaded();
}

}  // namespace TestSupport
