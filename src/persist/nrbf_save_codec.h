// The save files in the .NET binary object-graph format: the classes, member names and
// collection forms of save_layouts.h, readable by the .NET binary formatter into classes of
// that shape, and the files it writes for them readable here.
#pragma once

#include "persist/save_codec.h"

namespace ADV::Manager {

SaveCodec NrbfSaveCodec();

}  // namespace ADV::Manager
