/*
 * Both public readers go through one routine that opens the path, judges the open descriptor with
 * fstat, and reads into a buffer bounded by the caller's limit. They differ only in what an
 * oversized file leads to: a refusal, or its first bytes. The outcome is a FileRead holding either
 * the bytes or the reason there are none.
 */
#include "engine/fs/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Engine {

namespace {

enum class Oversize { Refuse, TakeHead };

FileRead Failed(const std::filesystem::path& path, const std::string& what, bool missing = false) {
  FileRead read;
  read.error = path.string() + ": " + what;
  read.reason = what;
  read.missing = missing;
  return read;
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

// Reads until the end or one byte past `limit`, so that a file that grew after fstat is seen.
bool ReadUpTo(int fd, std::size_t limit, Bytes& bytes, std::size_t expected) {
  // The extra byte lets a file of the expected size reach its end without a resize: with limit 100
  // and expected 40 the buffer starts at 41 bytes.
  bytes.resize(std::min(limit, expected) + 1);
  std::size_t done = 0;
  while (done <= limit) {
    // The buffer holds at least one byte and `done` is at most `limit` here, so this adds room
    // each time; read is never asked for 0 bytes, whose answer would look like the end.
    if (done == bytes.size()) bytes.resize(std::min(limit + 1, bytes.size() * 2));
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return true;
}

FileRead Read(const std::filesystem::path& path, std::size_t maxBytes, Oversize oversize) {
  // Not blocking: opening a pipe that nobody writes to must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // Kept at once, because building the message may change errno.
    const int error = errno;
    return Failed(path, std::strerror(error), error == ENOENT);
  }
  struct stat status {};
  FileRead read;
  // Asked of the descriptor, not the path, so the file judged is the file read even if the name is
  // replaced meanwhile.
  if (::fstat(fd, &status) != 0) {
    read = Failed(path, std::strerror(errno));
  } else if (!S_ISREG(status.st_mode)) {
    read = Failed(path, KindOf(status.st_mode));
  } else if (oversize == Oversize::Refuse && static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
    read = Failed(path, "is " + SizeText(static_cast<std::size_t>(status.st_size)) + ", more than the " +
                            SizeText(maxBytes) + " such a file may have: not read");
  } else {
    Bytes bytes;
    if (!ReadUpTo(fd, maxBytes, bytes, static_cast<std::size_t>(status.st_size))) {
      read = Failed(path, std::strerror(errno));
    } else if (bytes.size() > maxBytes && oversize == Oversize::Refuse) {
      read = Failed(path, "grew past the " + SizeText(maxBytes) + " such a file may have: not read");
    } else {
      // Drops the byte past the limit, which only showed that there was more.
      if (bytes.size() > maxBytes) bytes.resize(maxBytes);
      read.bytes = std::move(bytes);
    }
  }
  ::close(fd);
  return read;
}

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  return Read(path, maxBytes, Oversize::Refuse);
}

FileRead ReadRegularFileHead(const std::filesystem::path& path, std::size_t maxBytes) {
  return Read(path, maxBytes, Oversize::TakeHead);
}

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  // Only whole multiples are shortened: 67108864 gives "64 MiB", 1572864 stays "1572864 bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace Engine
