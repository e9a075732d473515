/*
 * Joins the main thread to the audio thread through two queues. Send collects commands in
 * pending_, Update moves them to commands_, and Render applies them before it mixes; decoders and
 * channels the audio thread has finished with return through garbage_ to be freed by the main
 * thread. channels_ owns the channels, while head_ links the attached ones for the audio thread
 * alone.
 */
#include "engine/audio/mixer_core.h"

#include <algorithm>

namespace Engine::Audio {

// Every command hands back at most one item, and the main thread empties the garbage before it
// sends more: twice the command queue is always room enough.
MixerCore::MixerCore() : commands_(kQueueCapacity), garbage_(2 * kQueueCapacity) {}

MixerCore::~MixerCore() {
  // Nothing renders any more: what is still queued is freed here.
  FreeGarbage();
  while (std::optional<MixerCommand> command = commands_.Pop()) delete command->decoder;
  // A Start that never reached its channel still owns its decoder; for other commands the pointer
  // is null.
  for (const MixerCommand& command : pending_) delete command.decoder;
}

MixerChannel* MixerCore::AddChannel(std::unique_ptr<MixerChannel> channel) {
  MixerChannel* added = channel.get();
  channels_.push_back(std::move(channel));
  MixerCommand attach;
  attach.type = CommandType::Attach;
  attach.channel = added;
  Send(attach);
  return added;
}

// The detach follows the channel's earlier commands in the same queue, so none of those is applied
// after the channel is given back.
void MixerCore::RemoveChannel(MixerChannel* channel) {
  MixerCommand detach;
  detach.type = CommandType::Detach;
  detach.channel = channel;
  Send(detach);
}

void MixerCore::Send(const MixerCommand& command) { pending_.push_back(command); }

void MixerCore::AddPlayer(ISyncedPlayer* player) { players_.push_back(player); }

void MixerCore::RemovePlayer(ISyncedPlayer* player) { std::erase(players_, player); }

void MixerCore::Update() {
  FreeGarbage();
  std::size_t sent = 0;
  while (sent < pending_.size() && commands_.Push(pending_[sent])) ++sent;
  // What did not fit stays at the front, so commands keep their order: if 4096 of 5000 are taken,
  // 904 wait.
  pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(sent));
  // Sync must not add or remove players, as that would invalidate this loop's iterators.
  for (ISyncedPlayer* player : players_) player->Sync();
}

void MixerCore::FreeGarbage() {
  while (std::optional<MixerGarbage> garbage = garbage_.Pop()) {
    delete garbage->decoder;
    if (garbage->channel) {
      std::erase_if(channels_, [&](const std::unique_ptr<MixerChannel>& c) { return c.get() == garbage->channel; });
    }
  }
}

void MixerCore::Discard(MixerGarbage garbage) {
  if (garbage_.Push(garbage)) return;
  delete garbage.decoder;  // cannot happen (see the constructor); a leak of a channel is the safe side
}

void MixerCore::Apply(MixerCommand& command) {
  MixerChannel* channel = command.channel;
  switch (command.type) {
    case CommandType::Attach:
      channel->next = head_;
      head_ = channel;
      return;
    case CommandType::Detach:
      for (MixerChannel** link = &head_; *link; link = &(*link)->next) {
        if (*link == channel) {
          *link = channel->next;
          break;
        }
      }
      Discard(MixerGarbage{channel, nullptr});
      return;
    default:
      if (IAudioDecoder* old = channel->Apply(command)) Discard(MixerGarbage{nullptr, old});
  }
}

void MixerCore::ApplyCommands() {
  while (std::optional<MixerCommand> command = commands_.Pop()) Apply(*command);
}

void MixerCore::Render(float* out, int frames) {
  ApplyCommands();
  std::fill(out, out + 2 * std::max(frames, 0), 0.0f);
  // Mix takes at most kBlockFrames at a time, so 600 frames run as 256, 256 and 88.
  for (int done = 0; done < frames; done += MixerChannel::kBlockFrames) {
    const int n = std::min(frames - done, MixerChannel::kBlockFrames);
    for (MixerChannel* channel = head_; channel; channel = channel->next) channel->Mix(out + 2 * done, n);
  }
  // Clamped only after the last channel, because a sum may leave the range and come back as more
  // channels are added.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  for (MixerChannel* channel = head_; channel; channel = channel->next) channel->Publish();
  rendered_.fetch_add(std::max(frames, 0), std::memory_order_release);
}

}  // namespace Engine::Audio
