// A loaded asset handed back with the location it came from, so that callers can tell which
// archive served it (a character layer takes its sibling layers from the same archive).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "persist/resource_loader.h"

namespace ADV::Manager {

template <typename T>
class PrefiexedAsset {
 public:
  PrefiexedAsset(std::optional<T> asset, ResourceLoader loader)
      : asset_(std::move(asset)), loader_(std::move(loader)) {}

  // None when nothing was found.
  const std::optional<T>& Asset() const& { return asset_; }
  std::optional<T>&& Asset() && { return std::move(asset_); }
  const ResourceLoader& Loader() const { return loader_; }
  const std::optional<std::string>& Namespace() const { return loader_.Namespace(); }

  operator const std::optional<T>&() const& { return asset_; }

 private:
  std::optional<T> asset_;
  ResourceLoader loader_;
};

}  // namespace ADV::Manager
