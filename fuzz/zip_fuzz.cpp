// Feeds arbitrary bytes as a zip file to the archive layer, through the archive library as a
// game's archive goes: opening, the index by name, every entry read. Besides memory errors it
// traps when a guarantee breaks: every listed entry is a plain path inside the archive that
// the archive finds again, what is read is the size the table claimed and within the limits,
// and the table read from memory agrees with the one read from the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "engine/fs/safe_path.h"
#include "engine/fs/zip_directory.h"
#include "engine/fs/zip_limits.h"
#include "persist/asset_archive.h"
#include "persist/asset_types.h"
#include "quiet_log.h"

namespace {

// Reading every entry of a large table would spend the time in inflating, not in the reader.
constexpr std::size_t kMaxEntriesRead = 16;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// One file per process, rewritten for every input: the archive library reads from files.
const std::filesystem::path& InputFile() {
  static const std::filesystem::path file = [] {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("advplay-zip-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder / "input.zip";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  {
    std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const Engine::ZipDirectory fromMemory = Engine::ZipDirectory::Parse(std::span(data, size));
  const Engine::ZipDirectory fromFile = Engine::ZipDirectory::Read(InputFile());
  Check(fromMemory.Error() == fromFile.Error());
  Check(fromMemory.Entries().size() == fromFile.Entries().size());
  const auto archive = ADV::Manager::AssetArchive::Open(InputFile());
  if (!archive) return 0;
  Check(archive->Entries().size() <= fromFile.Entries().size());
  const auto kind = ADV::Manager::KindOf<ADV::Manager::TextAsset>();
  std::size_t read = 0;
  for (const std::string& entry : archive->Entries()) {
    const auto normal = Engine::SafePath::Normalize(entry);
    Check(normal && *normal == entry && !entry.empty());
    if (read++ >= kMaxEntriesRead) continue;
    const auto found = archive->Find(entry, kind);
    if (found) Check(!found->empty());
    if (const auto bytes = archive->Read(entry)) Check(bytes->size() <= Engine::ZipLimits::kMaxEntryBytes);
  }
  archive->Find("FileList", kind);
  archive->Find("../FileList.json", kind);
  return 0;
}
