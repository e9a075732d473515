// The wall clock as the frame loop sees it. Only frame budgets (how many skipped frames fit
// before the next draw) read it; game time never does, so runs stay reproducible.
#pragma once

namespace Engine {

class ITimeSource {
 public:
  virtual ~ITimeSource() = default;
  // Seconds since an arbitrary fixed origin; never decreases.
  virtual double Now() const = 0;
};

}  // namespace Engine
