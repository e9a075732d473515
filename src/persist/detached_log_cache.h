// Detached copies of log items kept from one save to the next, so that saving again after a
// scene costs the items added since, not the whole log. A log item changes after it is made
// only in its text and its choice (a continued message, an answer): a kept copy is reused only
// for the same live item with those unchanged. Copies are never changed once made, so writes
// still queued on the writing thread may share them.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "script/log_item.h"

namespace ADV::Manager {

class DetachedLogCache {
 public:
  // `log` as new objects of its own (an item shared by several places is shared the same way);
  // only the copies of items not seen at the previous call, or changed since, are made anew.
  std::vector<LogItemPtr> Copy(const std::vector<LogItemPtr>& log);

 private:
  struct Kept {
    std::weak_ptr<LogItem> original;  // the item's address is not reused while this lives
    LogItemPtr copy;
  };
  // The copy of `item` kept from the previous call when it still holds, else a new one.
  LogItemPtr Reused(const LogItemPtr& item) const;

  std::unordered_map<const LogItem*, Kept> kept_;  // the items of the previous call's log
};

}  // namespace ADV::Manager
