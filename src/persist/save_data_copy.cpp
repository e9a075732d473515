#include "persist/save_data_copy.h"

#include <unordered_map>

#include "persist/detached_log_cache.h"

namespace ADV::Manager {

namespace {

// The copies made so far, by original, so that shared items stay shared.
using Copies = std::unordered_map<const LogItem*, LogItemPtr>;

LogItemPtr CopyItem(const LogItemPtr& item, Copies& copies) {
  if (!item) return nullptr;
  LogItemPtr& copy = copies[item.get()];
  if (!copy) copy = DetachedCopy(*item);
  return copy;
}

std::vector<LogItemPtr> CopyLog(const std::vector<LogItemPtr>& log, Copies& copies) {
  std::vector<LogItemPtr> items;
  items.reserve(log.size());
  for (const LogItemPtr& item : log) items.push_back(CopyItem(item, copies));
  return items;
}

// Everything of a save but its log, which shares nothing with the game once copied.
SaveData DetachedCopyWithoutLog(const SaveData& data, bool withScreenShot) {
  SaveData copy;
  copy.SaveDateTime = data.SaveDateTime;
  if (withScreenShot) copy.ScreenShot = data.ScreenShot;
  copy.lflg = data.lflg.Clone();
  copy.lwrk = data.lwrk.Clone();
  copy.Scenario = data.Scenario;
  return copy;
}

}  // namespace

LogItemPtr DetachedCopy(const LogItem& item) {
  auto copy = std::make_shared<LogItem>(item);
  // Archive handles belong to the running game; a stored frame has none.
  for (StackFrame& frame : copy->StackFrames) {
    frame.LocalAssets.reset();
    frame.ImportedAssets.reset();
  }
  return copy;
}

SaveData DetachedCopy(const SaveData& data, bool withScreenShot) {
  SaveData copy = DetachedCopyWithoutLog(data, withScreenShot);
  Copies copies;
  copy.Log = CopyLog(data.Log, copies);
  return copy;
}

SaveData DetachedCopy(const SaveData& data, bool withScreenShot, DetachedLogCache& log) {
  SaveData copy = DetachedCopyWithoutLog(data, withScreenShot);
  copy.Log = log.Copy(data.Log);
  return copy;
}

GlobalDataItem DetachedCopy(const GlobalDataItem& global) {
  GlobalDataItem copy = global;
  Copies copies;
  for (auto& list : copy.FavoriteVoiceLists) list = CopyLog(list, copies);
  return copy;
}

}  // namespace ADV::Manager
