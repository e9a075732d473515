/*
 * Maps relative paths from game data to real paths under one folder, and answers queries, reads
 * files and makes listings on that basis. Lookups go through Resolve, which first normalises the
 * text of the path and then follows its links on disk, comparing the outcome with the canonical
 * root. Listing applies the same inside test to each link it meets. Relativize goes the other way
 * and works on text alone.
 */
#include "engine/fs/folder_root.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/fs/regular_file.h"
#include "engine/fs/safe_path.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

// Compares whole components, not characters: "/game/data2/x" is not inside "/game/data", though
// the text begins the same. The root counts as inside itself. Both paths must already be
// canonical, since ".." and links are not interpreted here.
bool IsInside(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator on the root
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

FolderRoot::FolderRoot(fs::path folder, std::string label)
    : folder_(std::move(folder)), label_(std::move(label)) {}

bool FolderRoot::Exists() const {
  std::error_code ec;
  return !folder_.empty() && fs::is_directory(folder_, ec);
}

// Worked out anew on each call. The weak form accepts a folder that does not exist yet.
std::optional<fs::path> FolderRoot::CanonicalRoot() const {
  if (folder_.empty()) return std::nullopt;
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::absolute(folder_, ec), ec);
  if (ec) return std::nullopt;
  return root;
}

std::optional<fs::path> FolderRoot::Resolve(std::string_view relativePath) const {
  const std::optional<std::string> normal = SafePath::Normalize(relativePath);
  if (!normal) {
    Log::Error("refused the path \"" + std::string(relativePath) + "\": it leaves the " + label_);
    return std::nullopt;
  }
  const std::optional<fs::path> root = CanonicalRoot();
  if (!root) return std::nullopt;
  std::error_code ec;
  // Normalising the text cannot reveal where a link points, so the joined path is resolved on disk
  // and tested again. Parts that do not exist are kept as written.
  fs::path resolved = fs::weakly_canonical(*root / *normal, ec);
  if (ec) return std::nullopt;
  if (!IsInside(resolved, *root)) {
    Log::Error("refused the path \"" + std::string(relativePath) + "\": a link leads out of the " +
               label_);
    return std::nullopt;
  }
  return resolved;
}

bool FolderRoot::IsFile(std::string_view relativePath) const {
  const auto path = Resolve(relativePath);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

bool FolderRoot::IsFolder(std::string_view relativePath) const {
  const auto path = Resolve(relativePath);
  std::error_code ec;
  return path && fs::is_directory(*path, ec);
}

std::optional<Bytes> FolderRoot::ReadFile(std::string_view relativePath) const {
  const auto path = Resolve(relativePath);
  std::error_code ec;
  // A missing file gives none without a message; only a file that is there but cannot be read is
  // logged below.
  if (!path || !fs::is_regular_file(*path, ec)) return std::nullopt;
  FileRead read = ReadRegularFile(*path, kMaxFileBytes);
  if (!read.bytes) Log::Error("cannot read from the " + label_ + ": " + read.error);
  // The move is needed because returning a member of a local would otherwise copy the whole
  // content.
  return std::move(read.bytes);
}

// `root` must be the canonical root, because the entries come from a walk that starts at a
// resolved path and are made relative by text.
void FolderRoot::AddListed(const fs::directory_entry& entry, const fs::path& root,
                           std::vector<std::string>& files) const {
  std::error_code ec;
  const fs::file_status link = entry.symlink_status(ec);
  if (ec) return;
  const std::string relative = entry.path().lexically_relative(root).generic_string();
  if (fs::is_symlink(link)) {
    const fs::path target = fs::weakly_canonical(entry.path(), ec);
    // Drops links to folders and broken links without a message.
    if (ec || !fs::is_regular_file(target, ec)) return;
    if (!IsInside(target, root)) {
      Log::Error("left out \"" + relative + "\": the link leads out of the " + label_);
      return;
    }
  } else if (!fs::is_regular_file(link)) {
    return;
  }
  // A link is listed under its own name, not that of its target.
  files.push_back(relative);
}

std::vector<std::string> FolderRoot::ListFiles(std::string_view relativeFolder) const {
  std::vector<std::string> files;
  const std::optional<fs::path> root = CanonicalRoot();
  const std::optional<fs::path> start = Resolve(relativeFolder);
  std::error_code ec;
  if (!root || !start || !fs::is_directory(*start, ec)) return files;
  fs::recursive_directory_iterator it(*start, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    AddListed(*it, *root, files);
  }
  // An error ends the walk early, and the files found up to then are still returned.
  if (ec) Log::Warning("could not list all of the " + label_ + ": " + ec.message());
  // Directory order is unspecified, so sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// With the folder "/games/a", "/games/a//x.png" gives "x.png", "/games/a" gives an empty string,
// and "/games/ab/x" gives none because the character after the prefix is not a slash. The root
// folder "/" is exempt from that test, as its slash is already part of the prefix.
std::optional<std::string> FolderRoot::Relativize(std::string_view fullPath) const {
  if (folder_.empty()) return std::nullopt;
  std::string folder = folder_.generic_string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string path(fullPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path == folder) return std::string();
  if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0 ||
      (path[folder.size()] != '/' && folder != "/")) {
    return std::nullopt;
  }
  const std::size_t rest = path.find_first_not_of('/', folder.size());
  return rest == std::string::npos ? std::string() : path.substr(rest);
}

}  // namespace Engine
