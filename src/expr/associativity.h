// Which side an operator groups towards when it meets another of the same priority:
// `a - b - c` is (a - b) - c, `!!a` and `a => b => c` nest to the right.
#pragma once

#include <cstdint>

namespace Tarvexa::Internal::Types {

enum class Associativity : std::uint8_t {
  LeftToRight = 0,
  RightToLeft = 1,
};

}  // namespace Tarvexa::Internal::Types
