// `@PreloadBitmap`: assets load when first used here, so there is nothing to do ahead.
#pragma once

#include "commands/simple_command.h"

namespace ADV::Commands {

class PreloadBitmap : public NoEffectCommand {
 public:
  PreloadBitmap() : NoEffectCommand("@PreloadBitmap") {}
};

}  // namespace ADV::Commands
