// Something the UI canvas draws with a tint: an image or a text. Fades work on its colour's alpha
// and switch it off when it has gone; a liveness token tells a running fade that it was destroyed.
#pragma once

#include "engine/core/color.h"
#include "engine/core/liveness.h"

namespace Engine {

class IGraphic {
 public:
  virtual ~IGraphic() = default;

  virtual bool Enabled() const = 0;
  virtual void Enabled(bool value) = 0;
  virtual Engine::Color Color() const = 0;
  virtual void Color(Engine::Color value) = 0;
  virtual LivenessToken AliveToken() const = 0;
};

}  // namespace Engine
