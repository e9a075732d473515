// A folder of loose files that paths from game data are resolved against: the game folder,
// the external folder, the streaming folder, the folder of imported archives. Every path is
// checked so that neither "..", an absolute path nor a symbolic link leads out of the folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/bytes.h"

namespace Engine {

class FolderRoot {
 public:
  // A larger file (a movie is the largest a game ships) is refused rather than read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

  FolderRoot() = default;  // names no folder: nothing is found in it
  // `label` names the folder in log messages ("game folder").
  FolderRoot(std::filesystem::path folder, std::string label);

  const std::filesystem::path& Folder() const { return folder_; }
  bool Exists() const;

  // Where `relativePath` lies inside the folder, symbolic links resolved; none, with a logged
  // error, when it would lie outside. The file need not exist.
  std::optional<std::filesystem::path> Resolve(std::string_view relativePath) const;
  bool IsFile(std::string_view relativePath) const;
  bool IsFolder(std::string_view relativePath) const;
  // The whole file; none when it is missing, unreadable, larger than kMaxFileBytes or outside
  // the folder.
  std::optional<Bytes> ReadFile(std::string_view relativePath) const;
  // Every file under `relativeFolder` at every depth, as '/'-separated paths relative to the
  // root, sorted. Links to folders are not followed; links to files outside are left out.
  std::vector<std::string> ListFiles(std::string_view relativeFolder = {}) const;
  // `fullPath` relative to the folder when it begins with the folder's path.
  std::optional<std::string> Relativize(std::string_view fullPath) const;

 private:
  std::optional<std::filesystem::path> CanonicalRoot() const;
  void AddListed(const std::filesystem::directory_entry& entry, const std::filesystem::path& root,
                 std::vector<std::string>& files) const;

  std::filesystem::path folder_;
  std::string label_;
};

}  // namespace Engine
