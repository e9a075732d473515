/*
 * Rebuilds a relative path part by part, so the result uses '/' alone and neither starts nor ends
 * with one.
 */
#include "engine/fs/safe_path.h"

#include <cctype>

namespace Engine::SafePath {
namespace {

bool StartsWithDriveLetter(std::string_view path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
         path[1] == ':';
}

}  // namespace

std::optional<std::string> Normalize(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return std::nullopt;
  std::string out;
  out.reserve(path.size());
  std::size_t start = 0;
  // `<=` admits one last empty part, for an empty path or after a trailing separator; it is
  // dropped, and end + 1 then ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // Refused even where it would stay inside: "a/../b" gives none.
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    start = end + 1;
  }
  // Checked on the result: "./C:/x" leads to a drive once its "." part is gone.
  if (StartsWithDriveLetter(out)) return std::nullopt;
  return out;
}

}  // namespace Engine::SafePath
