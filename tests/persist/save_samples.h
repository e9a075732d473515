// Save records with something in every member, shared log items included, for the codec
// tests and the benchmark.
#pragma once

#include "persist/save_codec.h"

namespace ADV::Manager::Testing {

LogItemPtr SampleLogItem(int line);
SaveDataMap SampleSlots();  // slots 0, 3 and 150; slot 3 shares a log item with slot 0
GlobalDataItem SampleGlobal();

}  // namespace ADV::Manager::Testing
