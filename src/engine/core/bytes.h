// The content of a file or an archive entry as it was read, before anything decodes it.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

using Bytes = std::vector<std::uint8_t>;

}  // namespace Engine
