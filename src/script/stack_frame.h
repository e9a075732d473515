// One saved caller of `call`: the script to go back to and the line to resume at. The
// archives the caller had open travel with it, but only the resource layer knows what they
// are, so here they are opaque handles; saves keep only name and line.
#pragma once

#include <memory>
#include <string>

namespace ADV::Manager {

using AssetScope = std::shared_ptr<void>;

struct StackFrame {
  std::string Name;
  int ProgramCounter = 0;
  AssetScope LocalAssets;
  AssetScope ImportedAssets;
};

}  // namespace ADV::Manager
