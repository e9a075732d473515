// A saved game position and the data shared by all games. The save store writes them; the
// interpreter builds and restores them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "script/log_item.h"
#include "script/scenario.h"
#include "script/sparse_array.h"

struct SaveData {
  std::int64_t SaveDateTime = 0;  // ticks of 100 ns since 0001-01-01, local time
  std::vector<std::uint8_t> ScreenShot;  // encoded picture; empty when there is none
  ADV::Common::SparseArray<int> lflg;
  ADV::Common::SparseArray<int> lwrk;
  std::vector<ADV::Manager::LogItemPtr> Log;
  std::optional<ADV::Manager::Scenario> Scenario;

  ADV::Manager::LogItemPtr GetLogItem() const { return Log.empty() ? nullptr : Log.back(); }
};

struct GlobalDataItem {
  std::vector<std::vector<ADV::Manager::LogItemPtr>> FavoriteVoiceLists;
  ADV::Common::SparseArray<int> gflg;
  ADV::Common::SparseArray<int> gwrk;
  std::map<std::string, std::vector<int>> AlreadyReadDic;
  std::vector<std::string> AlreadyReadSceneList;
  std::vector<std::string> AlreadySawCGList;
  std::vector<std::string> AlreadySawMovieList;
  std::map<int, bool> AppearedCharacterList;
};
