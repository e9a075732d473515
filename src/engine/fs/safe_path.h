// Paths that name something inside a root (the game folder, an archive, the external folder).
// Such paths come from scripts and file tables, so they are checked before any file is
// touched: nothing a game ships may reach outside the place it was given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine::SafePath {

// The path with `\` read as `/` and empty and "." parts dropped; none for an absolute path,
// a drive letter (also one reached once "." parts are dropped), a NUL byte or a ".." part. An
// empty result names the root itself.
std::optional<std::string> Normalize(std::string_view path);

}  // namespace Engine::SafePath
