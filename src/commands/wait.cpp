#include "commands/wait.h"

#include <vector>

#include "engine/rx/rx.h"

namespace ADV::Commands {

namespace {
constexpr float kMillisecondsPerSkipStep = 0.016666f;
}

void Wait::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  float milliseconds = 0;
  if (skip < 0) {
    milliseconds = command.Get<float>("TIME", 0);
  } else if (manager.IsLoadEnd()) {
    milliseconds = static_cast<float>(skip) * kMillisecondsPerSkipStep;
  }
  const bool takesTaps = command.Get("CLICK") != std::optional<std::string>("FALSE");
  if (milliseconds == 0) {
    // Nothing to wait for: going on inside this frame keeps a rebuild in one frame.
    next();
    return;
  }
  std::vector<Engine::Rx::Observable<Engine::Rx::Unit>> sources;
  if (takesTaps) sources.push_back(manager.Services().clickObserver->Observe());
  if (milliseconds > 0) sources.push_back(Engine::Rx::Timer(manager.Loop(), milliseconds / 1000));
  waiting_.Dispose();
  if (sources.empty()) return;  // neither a time nor taps: the script stands here for good
  waiting_ = Engine::Rx::Merge(std::move(sources))
                 .Take(1)
                 .Subscribe([next = std::move(next)](const Engine::Rx::Unit&) { next(); });
}

}  // namespace ADV::Commands
