#include "engine/rx/subscription.h"

#include <utility>

namespace Engine::Rx {

void Subscription::Dispose() {
  // Held here: the clean-up may drop the last other owner (an owner clearing its handle field).
  const std::shared_ptr<Disposable> state = std::move(state_);
  if (state) state->Dispose();
}

}  // namespace Engine::Rx
