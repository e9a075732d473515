// A drawn element that is only data, for tests and the headless runner: enabled, white, opaque.
// It keeps what fades write so that tests can read it back; nothing is drawn.
#pragma once

#include "engine/core/i_graphic.h"

namespace Engine {

class Graphic final : public IGraphic {
 public:
  bool Enabled() const override { return enabled_; }
  void Enabled(bool value) override { enabled_ = value; }
  Engine::Color Color() const override { return color_; }
  void Color(Engine::Color value) override { color_ = value; }
  LivenessToken AliveToken() const override { return liveness_.Token(); }

 private:
  bool enabled_ = true;
  Engine::Color color_{};
  Liveness liveness_;
};

}  // namespace Engine
