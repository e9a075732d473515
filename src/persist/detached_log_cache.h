// Detached copies of log items kept from one save to the next, so that saving again after a
// scene costs the items added since, not the whole log. The log grows at its end and may lose
// items at its front; an item changes after it is made only in its text and its choice (a
// continued message, an answer). A kept copy is reused only for the same item at the same
// place with those unchanged. Copies are never changed once made, so writes still queued on
// the writing thread may share them.
#pragma once

#include <cstddef>
#include <vector>

#include "script/log_item.h"

namespace ADV::Manager {

class DetachedLogCache {
 public:
  // `log` as new objects of its own (an item shared by several places is shared the same way);
  // only the copies of items not in the previous call's log, or changed since, are made anew.
  std::vector<LogItemPtr> Copy(const std::vector<LogItemPtr>& log);

 private:
  struct Kept {
    LogItemPtr original;  // held, so that no new item is made at its address meanwhile
    LogItemPtr copy;
  };
  // Where the previous call's log holds `log`'s first item; its size when it does not.
  std::size_t Offset(const std::vector<LogItemPtr>& log) const;

  std::vector<Kept> kept_;  // the previous call's log, in order
};

}  // namespace ADV::Manager
