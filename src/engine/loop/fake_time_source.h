// A wall clock that tests move by hand, optionally by a fixed step on every reading so that a
// loop that keeps asking "how late is it" sees time pass as if its work cost something.
#pragma once

#include "engine/loop/time_source.h"

namespace Engine {

class FakeTimeSource final : public ITimeSource {
 public:
  explicit FakeTimeSource(double stepPerReading = 0.0) : stepPerReading_(stepPerReading) {}

  double Now() const override {
    const double now = now_;
    now_ += stepPerReading_;
    return now;
  }
  void Advance(double seconds) { now_ += seconds; }

 private:
  mutable double now_ = 0.0;
  double stepPerReading_;
};

}  // namespace Engine
