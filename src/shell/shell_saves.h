// What the screens outside the game need of the save store: the instant save the title offers to
// continue from, the global record (the movies seen), and the files found damaged at start-up.
#pragma once

#include <string>
#include <vector>

#include "script/save_data.h"

class IShellSaves {
 public:
  virtual ~IShellSaves() = default;
  // Null when there is none.
  virtual const SaveData* InstantSaveData() const = 0;
  virtual GlobalDataItem& GlobalData() = 0;
  virtual void SaveGlobalData() = 0;
  // The names the damaged files were moved to at start-up, in the order they were found.
  virtual std::vector<std::string> SetAsideFiles() const = 0;
};
