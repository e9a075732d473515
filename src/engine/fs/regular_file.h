// Reading a file that came from outside (a save, the settings, an input script, a game's
// JSON): only a regular file is read, and only up to a size the caller names, so that a folder,
// a pipe, a device or a huge file in its place costs nothing and says what it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/bytes.h"

namespace Engine {

struct FileRead {
  std::optional<Bytes> bytes;  // none: `error` says why
  std::string error;           // names the file: "PATH: is a folder, not a file"
  std::string reason;          // the same without the file: "is a folder, not a file"
  bool missing = false;        // nothing by that name: most callers take it as "not saved yet"
  bool Ok() const { return bytes.has_value(); }
};

// The whole of `path` when it is a regular file of at most `maxBytes`; a larger one is refused.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);
// At most the first `maxBytes` of `path`, for readers that take a head and report the rest.
FileRead ReadRegularFileHead(const std::filesystem::path& path, std::size_t maxBytes);

// "64 MiB", "1500 bytes": a size as a message gives it.
std::string SizeText(std::size_t bytes);

}  // namespace Engine
