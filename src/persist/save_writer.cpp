/*
 * Submit either writes a job on the spot or queues it for the one thread in Run, which passes it
 * to Write with the lock released. The mutex guards the queue, the collected errors and both
 * flags; wake_ announces work or shutdown, idle_ an emptied queue.
 */
#include "persist/save_writer.h"

#include <algorithm>
#include <utility>

namespace ADV::Manager {

SaveWriter::SaveWriter(Mode mode) : mode_(mode) {
  if (mode_ == Mode::Background) thread_ = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

Engine::WriteResult SaveWriter::Write(const Job& job) {
  Produced produced = job.produce ? job.produce() : Produced{};
  if (!produced.error.empty()) return {job.path.filename().string() + ": " + produced.error};
  return Engine::WriteFileAtomically(job.path, produced.bytes, job.keepPrevious);
}

Engine::WriteResult SaveWriter::Submit(Job job) {
  if (mode_ == Mode::Immediate) return Write(job);
  // Outlives the locked block below, so dropped jobs and their data are destroyed after the mutex
  // is released.
  std::deque<Job> superseded;
  {
    std::lock_guard lock(mutex_);
    // A waiting version of the same file would never be written: its data (a whole log, for
    // the instant save) goes now, not when the thread comes to it.
    for (auto it = queue_.begin(); it != queue_.end();) {
      if (it->path == job.path) {
        superseded.push_back(std::move(*it));
        it = queue_.erase(it);
      } else {
        ++it;
      }
    }
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
  return {};
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything written
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // The job has left the queue but is not written yet; without this flag Flush could return too
    // early.
    busy_ = true;
    // Submit can queue meanwhile: a newer job for this same path waits behind, so its bytes land
    // last.
    lock.unlock();
    const Engine::WriteResult result = Write(job);
    lock.lock();
    busy_ = false;
    if (!result.Ok()) errors_.push_back({job.what, job.slot, result.error});
    if (queue_.empty()) idle_.notify_all();
  }
}

std::vector<SaveWriter::Failure> SaveWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  return std::exchange(errors_, {});
}

std::vector<SaveWriter::Failure> SaveWriter::TakeErrors() {
  std::lock_guard lock(mutex_);
  return std::exchange(errors_, {});
}

}  // namespace ADV::Manager
