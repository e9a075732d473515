/*
 * Composes the what() message before text_ takes the string, because the base class is initialised
 * first.
 */
#include "expr/parse_exception.h"

#include <utility>

namespace Tarvexa {

ParseException::ParseException(std::string text, int position)
    : std::runtime_error(text + ", Position: " + std::to_string(position)),
      text_(std::move(text)),
      position_(position) {}

}  // namespace Tarvexa
