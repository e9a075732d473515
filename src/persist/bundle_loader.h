// One imported asset archive together with the table of the names it serves. Copies share the
// table, so saving the imports of a script in a call-stack frame costs no copy of it.
#pragma once

#include <memory>
#include <utility>

#include "persist/asset_archive.h"
#include "persist/file_table.h"

namespace ADV::Manager {

class BundleLoader {
 public:
  BundleLoader() : localFiles_(std::make_shared<const FileTable>()) {}
  // An archive that could not be opened has no bundle; its table is then the game's.
  BundleLoader(std::shared_ptr<const FileTable> localFiles, AssetBundle bundle)
      : localFiles_(localFiles ? std::move(localFiles) : std::make_shared<const FileTable>()),
        bundle_(std::move(bundle)) {}

  const FileTable& LocalFiles() const { return *localFiles_; }
  const AssetBundle& Bundle() const { return bundle_; }

 private:
  std::shared_ptr<const FileTable> localFiles_;
  AssetBundle bundle_;
};

}  // namespace ADV::Manager
