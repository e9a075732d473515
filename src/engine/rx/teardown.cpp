#include "engine/rx/teardown.h"

namespace Engine::Rx {

namespace {
// Teardowns may nest: a screen torn down while its owner is torn down.
thread_local int depth = 0;
}  // namespace

void Teardown::Start() {
  if (started_) return;
  started_ = true;
  ++depth;
}

void Teardown::Finish() {
  if (!started_) return;
  started_ = false;
  --depth;
}

bool Teardown::InProgress() { return depth > 0; }

}  // namespace Engine::Rx
