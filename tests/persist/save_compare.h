// Compares decoded save records field by field, and the sharing of their log items: two reads
// of one file agree only when the same items are shared in both. Says where they part.
#pragma once

#include <string>

#include "persist/save_codec.h"

namespace ADV::Manager::Testing {

// Empty when `a` and `b` are the same records; otherwise the first difference.
std::string SlotsDifference(const SaveDataMap& a, const SaveDataMap& b);
std::string SaveDataDifference(const SaveData& a, const SaveData& b);

}  // namespace ADV::Manager::Testing
