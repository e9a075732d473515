// The one place that chooses the format of the game's save files.
#pragma once

#include "persist/save_codec.h"

namespace App {

ADV::Manager::SaveCodec AppSaveCodec();

}  // namespace App
