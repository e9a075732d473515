// How a stream ends when it fails: a message for the log, since nothing here is recovered by type.
// Streams that cannot fail simply never send one.
#pragma once

#include <string>

namespace Engine::Rx {

struct Error {
  std::string message;
};

}  // namespace Engine::Rx
