// Ownership of one callback registered in the frame loop (a per-frame update, an end-of-frame
// update or a timer): the callback stays registered exactly as long as its handle, and it may
// be dropped from inside any callback. A handle that outlives its loop is harmless.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/loop/registration_owner.h"

namespace Engine {

class UpdateHandle {
 public:
  UpdateHandle() = default;
  UpdateHandle(std::weak_ptr<IRegistrationOwner> owner, std::uint64_t id) : owner_(std::move(owner)), id_(id) {}
  UpdateHandle(UpdateHandle&& other) noexcept;
  UpdateHandle& operator=(UpdateHandle&& other) noexcept;
  UpdateHandle(const UpdateHandle&) = delete;
  UpdateHandle& operator=(const UpdateHandle&) = delete;
  ~UpdateHandle() { Reset(); }

  // Unregisters the callback; a callback that is running at the moment finishes its call.
  void Reset();
  bool IsEmpty() const { return id_ == 0; }

 private:
  std::weak_ptr<IRegistrationOwner> owner_;
  std::uint64_t id_ = 0;
};

}  // namespace Engine
