#include "engine/video/movie_decoder.h"

#include <chrono>
#include <string>
#include <utility>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace Engine::Video {

namespace {

// Picture times that differ by less than this are the same moment (a sum of frame steps carries
// rounding).
constexpr double kTimeTolerance = 1e-4;
// How long a wait for a picture may last before the main thread shows what it has: only a
// decoding thread stuck in a library would take this long.
constexpr auto kLongestWait = std::chrono::seconds(2);
constexpr auto kSoundRetry = std::chrono::milliseconds(4);
constexpr int kDecoderNice = 5;

// The decoding thread (and the codec's threads, which inherit this from it) yields to the main
// thread: woken by a taken picture it would otherwise preempt the main thread in the middle of
// its frame, which is where a movie's frame stalls came from. A batch thread is not run on being
// woken, and its lower weight leaves the main thread the larger share of a busy core; with four
// pictures queued it stays well ahead all the same.
void YieldToTheMainThread() {
#ifdef __linux__
  const sched_param parameters{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &parameters);
  // Per thread on Linux: the tid names this thread alone.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kDecoderNice);
#endif
}

}  // namespace

MovieDecoder::MovieDecoder(std::shared_ptr<const Bytes> bytes, Options options) : options_(options) {
  if (options_.queueFrames < 1) options_.queueFrames = 1;
  thread_ = std::thread([this, movie = std::move(bytes)]() mutable { Run(std::move(movie)); });
}

MovieDecoder::~MovieDecoder() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void MovieDecoder::Run(std::shared_ptr<const Bytes> bytes) {
  YieldToTheMainThread();
  MovieSource source;
  const std::optional<MovieInfo> info = source.Open(std::move(bytes));
  {
    const std::lock_guard lock(mutex_);
    info_ = info;
    if (!info) {
      problem_ = source.Error();
      ended_ = true;
    }
    opened_ = true;
  }
  changed_.notify_all();
  if (!info) return;
  MovieSource::Sinks sinks;
  sinks.pictureBuffer = [this] { return PictureBuffer(); };
  sinks.pictureDone = [this](double time, YuvColor color) { PictureDone(time, color); };
  sinks.sound = [this](const float* frames, int count, double time) { return WriteSound(frames, count, time); };
  MovieSource::Status status = MovieSource::Status::More;
  while (!stop_ && status == MovieSource::Status::More) status = source.Step(sinks);
  {
    const std::lock_guard lock(mutex_);
    if (!stop_ && !source.Error().empty()) {
      problem_ = source.Error();
    } else if (!stop_ && decoded_ + 1 < info->frameCountEstimate) {
      // Data cut short often reads as a clean end; the container knew better.
      problem_ = "the movie ends after " + std::to_string(decoded_) + " of its " +
                 std::to_string(info->frameCountEstimate) + " pictures";
    }
    ended_ = true;
  }
  changed_.notify_all();
}

std::uint8_t* MovieDecoder::PictureBuffer() {
  std::size_t bytes = 0;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || queue_.size() < static_cast<std::size_t>(options_.queueFrames); });
    if (stop_) return nullptr;
    if (!spare_.empty()) {
      filling_.planes = std::move(spare_.back());
      spare_.pop_back();
    }
    bytes = YuvLayout{info_->width, info_->height}.TotalBytes();
  }
  // A new buffer is allocated and cleared outside the lock, or the main thread would wait for it.
  filling_.planes.resize(bytes);
  return filling_.planes.data();
}

void MovieDecoder::PictureDone(double time, YuvColor color) {
  {
    const std::lock_guard lock(mutex_);
    filling_.index = decoded_++;
    filling_.time = time;
    filling_.color = color;
    endTime_ = time + 1.0 / info_->frameRate;
    queue_.push_back(std::move(filling_));
    filling_ = MovieFrame();
  }
  changed_.notify_all();
}

bool MovieDecoder::WriteSound(const float* frames, int count, double time) {
  Audio::IAudioStream* stream = options_.audio;
  if (!stream) return true;
  if (soundStart_.load() < 0) soundStart_ = time >= 0 ? time : 0.0;
  bool waited = false;
  while (count > 0) {
    const int taken = stream->Write(frames, count);
    frames += static_cast<std::ptrdiff_t>(taken) * MovieSource::kSoundChannels;
    count -= taken;
    if (count == 0) break;
    std::unique_lock lock(mutex_);
    if (!waitingForSound_) {
      waitingForSound_ = waited = true;
      changed_.notify_all();
    }
    if (changed_.wait_for(lock, kSoundRetry, [this] { return stop_.load(); })) return false;
  }
  if (waited) {
    const std::lock_guard lock(mutex_);
    waitingForSound_ = false;
  }
  return true;
}

bool MovieDecoder::DueKnown(double time) const {
  return ended_ || waitingForSound_ || stop_ || queue_.size() >= static_cast<std::size_t>(options_.queueFrames) ||
         (!queue_.empty() && queue_.back().time > time + kTimeTolerance);
}

void MovieDecoder::WaitUntilOpened() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return opened_.load(); });
}

std::optional<MovieInfo> MovieDecoder::Info() const {
  const std::lock_guard lock(mutex_);
  return info_;
}

std::string MovieDecoder::TakeProblem() {
  const std::lock_guard lock(mutex_);
  return std::exchange(problem_, std::string());
}

std::optional<MovieFrame> MovieDecoder::TakeFrameAt(double time, bool wait) {
  std::optional<MovieFrame> taken;
  std::unique_lock lock(mutex_);
  for (;;) {
    const bool known = !wait || changed_.wait_for(lock, kLongestWait, [&] { return DueKnown(time); });
    while (!queue_.empty() && queue_.front().time <= time + kTimeTolerance) {
      if (taken) spare_.push_back(std::move(taken->planes));
      taken = std::move(queue_.front());
      queue_.pop_front();
    }
    changed_.notify_all();
    // A queue that was full of due pictures has been emptied: the picture of `time` may still
    // be coming.
    if (!wait || !known || ended_ || waitingForSound_ || stop_ || !queue_.empty()) break;
  }
  return taken;
}

void MovieDecoder::Recycle(MovieFrame frame) {
  const std::lock_guard lock(mutex_);
  spare_.push_back(std::move(frame.planes));
}

bool MovieDecoder::Finished() const {
  const std::lock_guard lock(mutex_);
  return ended_ && queue_.empty();
}

std::int64_t MovieDecoder::DecodedFrames() const {
  const std::lock_guard lock(mutex_);
  return decoded_;
}

double MovieDecoder::EndTime() const {
  const std::lock_guard lock(mutex_);
  return endTime_;
}

std::optional<double> MovieDecoder::SoundStartTime() const {
  const double start = soundStart_.load();
  return start < 0 ? std::nullopt : std::optional<double>(start);
}

}  // namespace Engine::Video
