// The part of the mixer that players and the audio thread share: the command queue to the audio
// thread, the queue of what it is done with, the list of channels it mixes, and the players
// that are brought up to date once a frame. Players keep it alive, so a player that outlives
// the mixer object stays harmless.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/mixer_channel.h"
#include "engine/audio/mixer_command.h"
#include "engine/audio/spsc_queue.h"

namespace Engine::Audio {

// A player that reads its channel's snapshot when the mixer is updated.
class ISyncedPlayer {
 public:
  virtual ~ISyncedPlayer() = default;
  virtual void Sync() = 0;
};

class MixerCore {
 public:
  static constexpr std::size_t kQueueCapacity = 4096;

  MixerCore();
  ~MixerCore();
  MixerCore(const MixerCore&) = delete;
  MixerCore& operator=(const MixerCore&) = delete;

  // Main thread. The channel joins the mix with the next update.
  MixerChannel* AddChannel(std::unique_ptr<MixerChannel> channel);
  // The channel leaves the mix and is freed once the audio thread has let go of it.
  void RemoveChannel(MixerChannel* channel);
  // Queued until the next update; a Start command's decoder is owned by the queue from here.
  void Send(const MixerCommand& command);
  void AddPlayer(ISyncedPlayer* player);
  void RemovePlayer(ISyncedPlayer* player);
  // Once a frame: frees what the audio thread handed back, sends what was queued (what does
  // not fit waits for the next frame) and lets every player read its snapshot.
  void Update();

  // The audio thread (or the offline renderer; one thread at a time).
  void Render(float* out, int frames);
  std::int64_t RenderedFrames() const { return rendered_.load(std::memory_order_acquire); }

 private:
  void FreeGarbage();
  void ApplyCommands();
  void Apply(MixerCommand& command);
  void Discard(MixerGarbage garbage);

  // Main thread.
  std::vector<MixerCommand> pending_;
  std::vector<std::unique_ptr<MixerChannel>> channels_;
  std::vector<ISyncedPlayer*> players_;
  // Between the threads.
  SpscQueue<MixerCommand> commands_;
  SpscQueue<MixerGarbage> garbage_;
  std::atomic<std::int64_t> rendered_{0};
  // Audio thread.
  MixerChannel* head_ = nullptr;
};

// What every player holds for as long as it lives: one channel of the mix, and a place among
// the players whose snapshot the mixer's update brings up to date.
class SyncedChannel : public ISyncedPlayer {
 protected:
  explicit SyncedChannel(std::shared_ptr<MixerCore> core)
      : core_(std::move(core)), channel_(core_->AddChannel(std::make_unique<MixerChannel>())) {
    core_->AddPlayer(this);
  }
  ~SyncedChannel() override {
    core_->RemovePlayer(this);
    core_->RemoveChannel(channel_);
  }
  SyncedChannel(const SyncedChannel&) = delete;
  SyncedChannel& operator=(const SyncedChannel&) = delete;

  std::shared_ptr<MixerCore> core_;
  MixerChannel* channel_;
};

}  // namespace Engine::Audio
