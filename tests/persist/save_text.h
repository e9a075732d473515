// Prints decoded save records as the same plain text lines as the .NET side of the format
// check (tools/nrbf_golden/Printer.cs), so that a file read there and here can be compared.
#pragma once

#include <string>

#include "persist/save_codec.h"

namespace ADV::Manager::Testing {

// `timeKind` is the kind of time written with the dates ("Local", "Unspecified").
std::string SlotsText(const SaveDataMap& slots, const std::string& timeKind);
std::string SaveDataText(const SaveData& data, const std::string& timeKind);
std::string GlobalText(const GlobalDataItem& global);

// The text without the kind of time after each date, for records that do not keep it.
std::string WithoutTimeKinds(const std::string& text);

}  // namespace ADV::Manager::Testing
