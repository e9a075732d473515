#include "engine/fs/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace Engine {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Every byte, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is only durable once the folder's entry is on the disk too.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temporary;
}

}  // namespace

WriteResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                bool keepPrevious) {
  const std::filesystem::path temporary = TemporaryBeside(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return {Describe("cannot create", temporary)};
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const std::string writeError = written ? std::string() : Describe("cannot write", temporary);
  if (::close(fd) != 0 && written) {
    ::unlink(temporary.c_str());
    return {Describe("cannot close", temporary)};
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return {writeError};
  }
  if (keepPrevious) {
    std::filesystem::path backup = path;
    backup += ".bak";
    // A hard link keeps the old content under the backup name while the rename below replaces
    // the main name, so there is no moment without a readable file.
    ::unlink(backup.c_str());
    if (::link(path.c_str(), backup.c_str()) != 0 && errno != ENOENT) {
      // A folder without hard links gets a copy instead.
      std::error_code copyError;
      std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, copyError);
      if (copyError) {
        ::unlink(temporary.c_str());
        return {"cannot keep the previous " + path.string() + ": " + copyError.message()};
      }
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string error = Describe("cannot replace", path);
    ::unlink(temporary.c_str());
    return {error};
  }
  SyncFolder(path.parent_path());
  return {};
}

}  // namespace Engine
