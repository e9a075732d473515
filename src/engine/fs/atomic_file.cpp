/*
 * Replaces a file's content in one step and clears up after writers that died before finishing. A
 * write creates a uniquely named neighbour, fills and flushes it, optionally keeps the old file
 * under a backup name, renames the neighbour over the target and then syncs the folder, in that
 * order. The writer's process id is part of the temporary name, and the cleanup reads it back to
 * tell an abandoned file from one still being written. Failures travel as text in the result,
 * taken from errno right after the failing call.
 */
#include "engine/fs/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace Engine {

namespace {

// Reads errno, so it has to be called before any other system call, such as close or unlink, can
// overwrite the cause.
std::string Describe(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Every byte, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A return of zero counts as failure too, otherwise a descriptor that takes nothing would keep
    // the loop running forever.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The rename is only durable once the folder's entry is on the disk too.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Errors are ignored here because the rename has already taken effect and the new content is in
  // place.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Shared by the code that makes temporary names and the code that recognises them; the two must
// agree on the whole form.
constexpr std::string_view kTemporaryMark = ".tmp-";

std::atomic<WriteStepHook> stepHook{nullptr};

void Reached(WriteStep step, const std::filesystem::path& path) {
  if (const WriteStepHook hook = stepHook.load()) hook(step, path);
}

// For "save.dat" in process 1234 the first name is "save.dat.tmp-1234-0", the next ends in "-1".
// The counter keeps simultaneous writes of one process apart, and staying in the same folder keeps
// the rename within one file system.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  temporary += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temporary;
}

// Ten digits are enough for the largest 32-bit value, 4294967295.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in a name made by TemporaryBeside; none for any other name.
std::optional<pid_t> WriterOf(std::string_view name) {
  // The last mark counts, so a target whose own name contains ".tmp-" is still split correctly. A
  // name that starts with the mark has no target name before it and is not ours.
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view rest = name.substr(mark + kTemporaryMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1))) {
    return std::nullopt;
  }
  const long pid = std::stol(std::string(rest.substr(0, dash)));
  // Ten digits can exceed a process id, and kill would take 0 as the caller's whole process group.
  if (pid <= 0 || pid > INT32_MAX) return std::nullopt;
  return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests for existence. Any error but ESRCH, for example EPERM
// for another user's process, counts as running, so in doubt the file is kept.
bool IsRunning(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

WriteResult WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                bool keepPrevious) {
  const std::filesystem::path temporary = TemporaryBeside(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return {Describe("cannot create", temporary)};
  // The flush must come before the rename, or the new name could reach the disk ahead of the
  // content.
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
  Reached(WriteStep::TemporaryWritten, path);
  if (keepPrevious) {
    std::filesystem::path backup = path;
    backup += ".bak";
    // A hard link keeps the old content under the backup name while the rename below replaces
    // the main name, so there is no moment without a readable file.
    ::unlink(backup.c_str());
    // ENOENT means there is no earlier file to keep, as on a first write, and the write goes on.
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
  Reached(WriteStep::Renamed, path);
  SyncFolder(path.parent_path());
  return {};
}

void SetWriteStepHook(WriteStepHook hook) { stepHook.store(hook); }

std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder) {
  std::size_t removed = 0;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::optional<pid_t> writer = WriterOf(it->path().filename().string());
    std::error_code kind;
    // The status is that of the entry itself, so a symbolic link with a matching name is left
    // alone.
    if (!writer || IsRunning(*writer) || !std::filesystem::is_regular_file(it->symlink_status(kind))) continue;
    std::error_code gone;
    if (std::filesystem::remove(it->path(), gone)) ++removed;
  }
  return removed;
}

}  // namespace Engine
