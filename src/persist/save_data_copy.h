// Copies of saved records that share nothing with the game: the log items of a save are
// shared with the running log, which keeps changing them, so what is handed to the writing
// thread, or kept as what the files hold, must own items of its own.
#pragma once

#include "script/save_data.h"

namespace ADV::Manager {

class DetachedLogCache;

// A copy whose log items are new objects; an item shared by several places of the original
// is shared the same way in the copy. The screenshot is copied only when asked.
SaveData DetachedCopy(const SaveData& data, bool withScreenShot);
// The same, its log items' copies made or reused by `log`.
SaveData DetachedCopy(const SaveData& data, bool withScreenShot, DetachedLogCache& log);
GlobalDataItem DetachedCopy(const GlobalDataItem& global);
// One log item as a new object, without the running game's archive handles.
LogItemPtr DetachedCopy(const LogItem& item);

}  // namespace ADV::Manager
