// A save codec that writes the store's records as JSON text, for the store's own tests: readable by
// eye when a test fails, and quick in a debug build. A member missing from a file is reported,
// so that an older global record gets its new members filled in.
#pragma once

#include "persist/save_codec.h"

namespace ADV::Manager {

SaveCodec JsonSaveCodec();

}  // namespace ADV::Manager
