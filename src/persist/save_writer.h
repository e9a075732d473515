// Writes the save store's files in the order they were asked for, either at once on the
// caller's thread or on one background thread so that a save does not hold up a frame. A job
// carries its own immutable data and makes its bytes where it is written; errors are kept
// until the owner collects them on its own thread (the log is not for other threads).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/fs/atomic_file.h"
#include "engine/core/bytes.h"

namespace ADV::Manager {

class SaveWriter {
 public:
  enum class Mode { Immediate, Background };

  struct Produced {
    Engine::Bytes bytes;
    std::string error;  // non-empty: nothing is written, the error is reported
  };
  struct Job {
    std::filesystem::path path;
    bool keepPrevious = false;
    std::function<Produced()> produce;  // runs on the writing thread
    std::string what;                   // the save it belongs to: "slot", "global", "instant"
    int slot = -1;
  };
  // A job that did not reach the disk.
  struct Failure {
    std::string what;
    int slot = -1;
    std::string error;
  };

  explicit SaveWriter(Mode mode);
  // Writes what is still queued before it returns.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Immediate: written when this returns, with the outcome. Background: queued, in place of a
  // job for the same file still waiting (that one is dropped with its data, unwritten); an
  // error shows later in TakeErrors or Flush.
  Engine::WriteResult Submit(Job job);
  // Waits until every queued job is on the disk; the failures not yet collected.
  std::vector<Failure> Flush();
  // The failures of finished jobs not yet collected, without waiting.
  std::vector<Failure> TakeErrors();
  bool InBackground() const { return mode_ == Mode::Background; }

 private:
  static Engine::WriteResult Write(const Job& job);
  void Run();

  const Mode mode_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  std::vector<Failure> errors_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ADV::Manager
