// Files that must never be left half written (saves, settings): the new content goes to a
// temporary file in the same folder, is flushed to the disk, and then takes the old file's
// place by a rename, so a crash or a power cut leaves either the old file or the new one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Engine {

struct WriteResult {
  std::string error;  // empty: written
  bool Ok() const { return error.empty(); }
};

// Writes `bytes` to `path` as described above. With `keepPrevious`, the file being replaced
// stays beside the new one as `path` + ".bak" (replacing an older ".bak"). The folder must exist.
WriteResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                bool keepPrevious = false);

// Removes the temporary files in `folder` that writes of processes no longer running left
// behind when they were killed ("NAME.tmp-PID-N"); the number removed. Those of a running
// process may still become the file and are left alone.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

// For the crash tests: the moments of a write where a kill must leave the old file (the new
// content is on the disk under the temporary name) or the new one (renamed, the folder not yet
// synced). The hook runs on the writing thread; none by default.
enum class WriteStep { TemporaryWritten, Renamed };
using WriteStepHook = void (*)(WriteStep step, const std::filesystem::path& path);
void SetWriteStepHook(WriteStepHook hook);

}  // namespace Engine
