// The platform's monotonic clock, for frame budgets.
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
