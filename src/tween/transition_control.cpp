/*
 * Formats a control as one line of text with its position, depth, rotation and alpha; size is left
 * out.
 */
#include <string>

#include "engine/core/number_text.h"
#include "tween/transition.h"

std::string Transition::Control::ToString() const {
  using Engine::NumberText::FormatGeneral7;
  return "::Control = { x:" + FormatGeneral7(position.x) + ", y:" + FormatGeneral7(position.y) +
         ", z:" + std::to_string(z) + ", r:" + FormatGeneral7(rotation) + ", a:" + FormatGeneral7(alpha) + " }";
}
