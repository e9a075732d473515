// What an archive may claim before anything is allocated for it. The table of a zip file states
// every entry's size, and a forged table can claim anything: these bounds are checked against
// the claims when an archive opens, so that reading an entry never costs more than real data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine {

struct ZipLimits {
  // One entry is read whole into memory (a movie goes to its decoder as one buffer): the
  // largest asset of a real game, a movie of a few hundred MB, fits with room to spare.
  static constexpr std::uint64_t kMaxEntryBytes = std::uint64_t{1} << 30;
  // All entries of one archive together, as its table claims them. A game's archives hold one
  // chapter or one kind of asset each, a few GB at the most.
  static constexpr std::uint64_t kMaxArchiveBytes = std::uint64_t{16} << 30;
  // Deflate cannot expand its input more than about 1032 times; an entry that claims more
  // than its packed bytes can give is a forged one.
  static constexpr std::uint64_t kMaxInflation = 1032;
  static constexpr std::uint64_t kInflationSlack = 1024;
  // The table itself is read whole before the archive is opened: 64 MB is about 500,000
  // entries, many times the asset count of any game.
  static constexpr std::uint64_t kMaxTableBytes = std::uint64_t{64} << 20;
  // An entry is read in pieces of this size, so that what it costs grows with the bytes that
  // really come out of the archive.
  static constexpr std::size_t kReadChunkBytes = std::size_t{8} << 20;
  // Entries left out are named up to this count, then counted.
  static constexpr std::size_t kMaxNamedProblems = 20;
};

}  // namespace Engine
