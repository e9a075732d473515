/*
 * Moves a registration from one handle to another and gives it up once, with id 0 marking a handle
 * that holds nothing.
 */
#include "engine/loop/update_handle.h"

#include <utility>

namespace Engine {

UpdateHandle::UpdateHandle(UpdateHandle&& other) noexcept
    : owner_(std::move(other.owner_)), id_(std::exchange(other.id_, 0)) {}

UpdateHandle& UpdateHandle::operator=(UpdateHandle&& other) noexcept {
  if (this != &other) {
    Reset();
    owner_ = std::move(other.owner_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void UpdateHandle::Reset() {
  // Both fields are emptied before Remove runs, so a nested Reset on this handle finds id 0.
  const std::uint64_t id = std::exchange(id_, 0);
  std::weak_ptr<IRegistrationOwner> owner = std::move(owner_);
  owner_.reset();
  if (id == 0) return;
  if (const std::shared_ptr<IRegistrationOwner> live = owner.lock()) live->Remove(id);
}

}  // namespace Engine
