// Decodes pictures ahead of time on worker threads so that a large background does not stall
// a frame. Only bytes go to the workers and only pictures come back; callbacks (which touch
// game state and upload textures) run on the thread that calls Poll, once per frame, in the
// order the pictures were asked for.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/image/image_decoder.h"

namespace Engine {

class ImageDecodeQueue {
 public:
  using Ticket = std::uint64_t;
  // Gets the picture, or on failure the fallback and the message (already logged).
  using Callback = std::function<void(DecodeResult&&)>;

  explicit ImageDecodeQueue(int workerCount = 1);
  // Stops the workers; pictures not yet delivered are dropped, their callbacks never run.
  ~ImageDecodeQueue();
  ImageDecodeQueue(const ImageDecodeQueue&) = delete;
  ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;

  // Applies to pictures submitted from now on (the renderer lowers the sides to its limit).
  void SetLimits(const DecodeLimits& limits) { limits_ = limits; }
  const DecodeLimits& Limits() const { return limits_; }
  // Pictures submitted from now on arrive premultiplied, the work done on the worker rather
  // than at upload.
  void SetPremultiply(bool premultiply) { premultiply_ = premultiply; }
  // Failures are delivered without a log line: for pictures decoded only in case they are
  // needed, whose user reports a bad file when it asks for the picture itself.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  // No bytes: the file could not be read, delivered as a failure in its turn.
  Ticket Submit(std::string name, std::optional<std::vector<std::uint8_t>> bytes, Callback done);
  // The callback will not run. False when the ticket was delivered or cancelled already.
  bool Cancel(Ticket ticket);

  // Runs the callbacks of the pictures that are ready, up to the first that is not, and logs
  // the failures; returns how many it delivered. Callbacks may submit and cancel.
  int Poll();
  // Waits until everything submitted has been decoded and delivers it (headless runs, where
  // a frame's picture must not depend on timing).
  int Flush();
  // Waits until `ticket` has been decoded and delivers it, with the pictures asked for before
  // it; false when it is not waiting (delivered or cancelled already).
  bool Wait(Ticket ticket);
  // Submitted, neither delivered nor cancelled.
  std::size_t Pending() const { return waiting_.size(); }

 private:
  struct Job {
    Ticket ticket = 0;
    std::string name;
    std::optional<std::vector<std::uint8_t>> bytes;
    DecodeLimits limits;
    bool premultiply = false;
  };
  struct Waiting {
    Ticket ticket = 0;
    Callback done;
  };

  void Work();
  bool NextJob(Job& job);
  void Finish(Ticket ticket, DecodeResult&& result);
  bool DeliverFront();
  // Blocks until the first waiting picture is decoded; something must be waiting.
  void WaitForFront();

  // Main thread only.
  std::deque<Waiting> waiting_;
  DecodeLimits limits_;
  bool premultiply_ = false;
  bool quiet_ = false;
  Ticket nextTicket_ = 1;

  // Shared with the workers, under mutex_.
  std::mutex mutex_;
  std::condition_variable jobAdded_;
  std::condition_variable jobFinished_;
  std::deque<Job> jobs_;
  std::unordered_map<Ticket, DecodeResult> finished_;
  std::unordered_set<Ticket> discard_;  // cancelled while a worker decodes them
  bool stopping_ = false;

  std::vector<std::thread> workers_;
};

}  // namespace Engine
