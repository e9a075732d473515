// The platform's monotonic clock, for frame budgets. It is the one place that reads the wall
// clock; game time comes from the frame count.
#pragma once

#include "engine/loop/time_source.h"

namespace Engine {

class SteadyTimeSource final : public ITimeSource {
 public:
  double Now() const override;
  // One shared clock; it has no state.
  static const SteadyTimeSource& Instance();
};

}  // namespace Engine
