#include "commands/voice.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/rx/frame_sources.h"
#include "text_sound/sound_manager.h"

namespace ADV::Commands {

namespace {

using ADV::Manager::SoundController;

// Calls the continuation once, after every fade it was handed out to has ended and the
// command has handed out all of them.
class Countdown {
 public:
  explicit Countdown(Next next) : next_(std::move(next)) {}
  void Add() { ++pending_; }
  void Done() {
    if (--pending_ == 0 && next_) std::exchange(next_, nullptr)();
  }

 private:
  Next next_;
  int pending_ = 1;  // the command's own share, given up when it has handed out the rest
};

bool AnyPlaying(const std::vector<SoundController*>& channels) {
  return std::any_of(channels.begin(), channels.end(), [](SoundController* c) { return c->isPlaying(); });
}

}  // namespace

void Voice::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  manager.CurrentVoiceFileName.insert(manager.CurrentVoiceFileName.end(), manager.PlanToPlayVoiceList.begin(),
                                      manager.PlanToPlayVoiceList.end());
  manager.PlanToPlayVoiceList.clear();
  const bool atLoadPoint = manager.IsLoadEnd();
  const bool normalPlay = skip == -1;
  const std::string_view verb = command.subAction;
  const bool play = verb != "fadeout" && verb != "stop" && verb != "wait";
  const std::string file = command.Get("FILE", "");
  if (play && atLoadPoint && !file.empty()) manager.CurrentVoiceFileName.push_back(file);

  // The channel named, and every channel that holds a planned voice (or the mark of one).
  std::vector<SoundController*> channels;
  SoundController* named = nullptr;
  if (ADV::Manager::SoundManager* sounds = manager.Services().soundChannels) {
    for (int i = 0; i < sounds->VoiceCount(); ++i) {
      SoundController* channel = sounds->GetVoice(i);
      if (i == command.number) named = channel;
      if (i == command.number || channel->GetSoundState().IsPause) channels.push_back(channel);
    }
  }
  if (verb == "fadeout") {
    auto countdown = std::make_shared<Countdown>(std::move(next));
    for (SoundController* channel : channels) {
      countdown->Add();
      channel->Fadeout(normalPlay ? command.GetTime(500) : 0.0f, [countdown] { countdown->Done(); });
    }
    countdown->Done();
    return;
  }
  if (verb == "wait") {
    waiting_.Dispose();
    if (!AnyPlaying(channels)) {
      next();
      return;
    }
    waiting_ = Engine::Rx::EveryUpdate(manager.Loop())
                   .TakeWhile([channels](const double&) { return AnyPlaying(channels); })
                   .Subscribe({}, std::move(next));
    return;
  }
  for (SoundController* channel : channels) {
    if (verb == "stop") {
      channel->Stop();
    } else if (channel == named) {
      if (atLoadPoint && normalPlay && !file.empty()) channel->Play(file);
    } else if (atLoadPoint && normalPlay) {
      channel->Play();
    } else {
      // Skipped or rebuilt: the planned voice is dropped (a loaded position plays its line's
      // voices itself).
      channel->Stop();
    }
  }
  next();
}

}  // namespace ADV::Commands
