// A save codec that writes the store's records as JSON text: readable by eye, and what the
// store runs on until the binary object-graph codec takes its place. A member missing from a
// file is reported, so that an older global record gets its new members filled in.
#pragma once

#include "persist/save_codec.h"

namespace ADV::Manager {

SaveCodec JsonSaveCodec();

}  // namespace ADV::Manager
