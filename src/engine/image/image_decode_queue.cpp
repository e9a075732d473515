/*
 * Jobs go to the workers through `jobs_` and results come back through `finished_`, keyed by
 * ticket, while `waiting_` keeps the callbacks in the order of submission. Delivery looks only at
 * the front of `waiting_`, so a picture decoded early stays in `finished_` until its turn.
 * `waiting_` and the settings have no lock, so one thread must make all the public calls.
 */
#include "engine/image/image_decode_queue.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

ImageDecodeQueue::ImageDecodeQueue(int workerCount) {
  // With no worker, Flush and Wait would block for ever.
  const int count = std::max(1, workerCount);
  workers_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

ImageDecodeQueue::~ImageDecodeQueue() {
  {
    // Setting the flag under the lock keeps a worker from missing it between testing its condition
    // and going to sleep.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  jobAdded_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

ImageDecodeQueue::Ticket ImageDecodeQueue::Submit(std::string name,
                                                  std::optional<std::vector<std::uint8_t>> bytes,
                                                  Callback done) {
  const Ticket ticket = nextTicket_++;
  waiting_.push_back({ticket, std::move(done)});
  {
    const std::lock_guard lock(mutex_);
    // The settings are copied into the job, so workers never read the unlocked members and later
    // changes leave queued pictures alone.
    jobs_.push_back({ticket, std::move(name), std::move(bytes), limits_, premultiply_});
  }
  jobAdded_.notify_one();
  return ticket;
}

bool ImageDecodeQueue::Cancel(Ticket ticket) {
  const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                    [ticket](const Waiting& w) { return w.ticket == ticket; });
  if (waiting == waiting_.end()) return false;
  waiting_.erase(waiting);
  // One lock covers both searches, so the job cannot move from queued to decoding to finished
  // between them.
  const std::lock_guard lock(mutex_);
  const auto job = std::find_if(jobs_.begin(), jobs_.end(), [ticket](const Job& j) { return j.ticket == ticket; });
  if (job != jobs_.end()) {
    jobs_.erase(job);
  } else if (finished_.erase(ticket) == 0) {
    discard_.insert(ticket);  // a worker has it now
  }
  return true;
}

int ImageDecodeQueue::Poll() {
  int delivered = 0;
  while (DeliverFront()) ++delivered;
  return delivered;
}

int ImageDecodeQueue::Flush() {
  int delivered = 0;
  // Callbacks may submit more pictures, and those are waited for too.
  while (!waiting_.empty()) {
    WaitForFront();
    delivered += Poll();
  }
  return delivered;
}

bool ImageDecodeQueue::Wait(Ticket ticket) {
  const auto isWaiting = [this, ticket] {
    return std::any_of(waiting_.begin(), waiting_.end(), [ticket](const Waiting& w) { return w.ticket == ticket; });
  };
  if (!isWaiting()) return false;
  // Delivery is in order: what was asked for before it arrives first.
  while (isWaiting()) {
    // `waiting_` cannot be empty here, since the ticket is still in it. A callback that cancels
    // the ticket ends the loop as well.
    WaitForFront();
    Poll();
  }
  return true;
}

void ImageDecodeQueue::WaitForFront() {
  std::unique_lock lock(mutex_);
  const Ticket front = waiting_.front().ticket;
  jobFinished_.wait(lock, [&] { return finished_.contains(front); });
}

// One delivery at a time, the lock released around the callback, so that a callback that
// submits or cancels sees the queue as it is.
bool ImageDecodeQueue::DeliverFront() {
  if (waiting_.empty()) return false;
  DecodeResult result;
  {
    const std::lock_guard lock(mutex_);
    const auto found = finished_.find(waiting_.front().ticket);
    if (found == finished_.end()) return false;
    result = std::move(found->second);
    finished_.erase(found);
  }
  // Taken out and popped before the call, since the callback may change `waiting_` itself.
  Callback done = std::move(waiting_.front().done);
  waiting_.pop_front();
  if (!result.Ok() && !quiet_) Log::Error(result.error);
  if (done) done(std::move(result));
  return true;
}

void ImageDecodeQueue::Work() {
  Job job;
  while (NextJob(job)) {
    DecodeResult result = job.bytes ? TryDecodeImage(*job.bytes, job.name, job.limits) : MissingImage(job.name);
    // `job` outlives this round, so the file's bytes would otherwise stay in memory while the
    // worker waits for the next one.
    job.bytes.reset();
    if (job.premultiply) Premultiply(result.image);
    Finish(job.ticket, std::move(result));
  }
}

bool ImageDecodeQueue::NextJob(Job& job) {
  std::unique_lock lock(mutex_);
  jobAdded_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
  if (stopping_) return false;
  job = std::move(jobs_.front());
  jobs_.pop_front();
  return true;
}

void ImageDecodeQueue::Finish(Ticket ticket, DecodeResult&& result) {
  {
    const std::lock_guard lock(mutex_);
    // Cancel has already removed this ticket from `waiting_`, so nobody needs waking for it.
    if (discard_.erase(ticket) != 0) return;
    finished_.emplace(ticket, std::move(result));
  }
  jobFinished_.notify_all();
}

}  // namespace Engine
