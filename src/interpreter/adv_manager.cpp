/*
 * Runs a script one command at a time. Start fades the scene in, and StartDecision then chooses
 * between a scene replay, saved data and a fresh start. From there NextImpl pulls commands from
 * the parser and CallMethod passes each to the handler registered for its name; CallNextTrigger
 * tells whether the chain goes on or waits for a late update that finds it set. Exit ends the run
 * and fades out before the scene is unloaded. Handlers must be registered before the script runs,
 * because unknown commands are passed over.
 */
#include "interpreter/adv_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"

namespace ADV::Manager {

using ADV::Common::ScriptCommand;
using ADV::Common::VariableArray;

// The statics defined here outlive a single manager and carry state to the next one;
// ResetClassState puts each of them back.
ADVManager* ADVManager::Instance = nullptr;
std::optional<SaveData> ADVManager::CurrentSaveData;
bool ADVManager::SceneReplayMode = false;
std::string ADVManager::SceneReplayLabelName;
std::string ADVManager::SceneReplayBGMName;
std::string ADVManager::SceneReplayScriptFileName;
Action ADVManager::AfterSceneShowedAction;
Action ADVManager::AfterSceneClosedAction;
Action ADVManager::ForceTouchAction;

namespace {
constexpr std::size_t kDebugTextLimit = 100000;
}

ADVManager::ADVManager(const GameScreenServices& services, Configuration configuration,
                       const PluginLoader& loadPlugins)
    : DebugMode(configuration.DebugMode),
      InitialScriptName(std::move(configuration.InitialScriptName)),
      InitialScriptLine(configuration.InitialScriptLine),
      MaxLogItemCount(configuration.MaxLogItemCount),
      AssetScale(configuration.AssetScale),
      services_(services) {
  Instance = this;
  scriptParser.SetVariables(this);
  // Passed as a function because LoadEnd changes during play, and a copied value would go stale.
  scriptParser.SetLoadEndSource([this] { return LoadEnd; });
  if (loadPlugins) loadPlugins(*this);
  // Late in the frame: a wait that a timer or a per-frame check ended in this frame goes on
  // in this frame, so skip mode passes one message per frame.
  frameUpdate_ = services_.loop->AddLateUpdate([this] {
    if (!CallNextTrigger) return;
    // Cleared before the call, since NextImpl raises it again when its budget runs out.
    CallNextTrigger = false;
    NextImpl();
  });
}

ADVManager::~ADVManager() {
  // A newer manager may already have taken the place, and must not be dropped by the end of an
  // older one.
  if (Instance == this) Instance = nullptr;
  Engine::Log::SetCurrent(std::nullopt);
}

void ADVManager::ResetClassState() {
  Instance = nullptr;
  CurrentSaveData.reset();
  SceneReplayMode = false;
  SceneReplayLabelName.clear();
  SceneReplayBGMName.clear();
  SceneReplayScriptFileName.clear();
  AfterSceneShowedAction = nullptr;
  AfterSceneClosedAction = nullptr;
  ForceTouchAction = nullptr;
}

// The name table holds plain pointers and handlers_ owns the objects. Moving the owner does not
// move the handler, so the pointers stay good as long as handlers_ keeps it.
void ADVManager::Register(std::unique_ptr<ADV::Commands::Base::ICommand> handler) {
  handler->Manager(this);
  for (std::string_view name : handler->CommandNames()) _methods.emplace(name, handler.get());
  handlers_.push_back(std::move(handler));
}

bool ADVManager::HasHandler(std::string_view action) const { return _methods.contains(action); }

std::vector<std::string> ADVManager::Keywords() const {
  std::vector<std::string> keywords;
  keywords.reserve(_methods.size());
  for (const auto& [keyword, handler] : _methods) keywords.emplace_back(keyword);
  // Sorted so that the result does not depend on the order of the table.
  std::sort(keywords.begin(), keywords.end());
  return keywords;
}

void ADVManager::Start() {
  const PlaySettings& settings = *services_.settings;
  services_.soundManager->SetVolumes(settings.bgmVolume, settings.seVolume, settings.seVolume,
                                     settings.voiceVolume);
  services_.systemOverlayController->ShowBlack();
  services_.stage->SetFilmTime(0);
  services_.systemOverlayController->FadeIn([this] { StartDecision(); });
  // The exchange empties the static before the action runs, so it runs once and may itself set a
  // new one.
  if (AfterSceneShowedAction) std::exchange(AfterSceneShowedAction, nullptr)();
  Active = true;
}

void ADVManager::StartDecision() {
  if (SceneReplayMode) {
    SceneReplay();
  } else if (CurrentSaveData) {
    // A copy, so that a change to CurrentSaveData during the load cannot alter the data being
    // read.
    const SaveData saved = *CurrentSaveData;
    LoadState(saved);
  } else {
    SaveData fresh;
    fresh.Scenario = Scenario::GetClone(CurrentScenario);
    CurrentSaveData = std::move(fresh);
    Run(InitialScriptName, std::nullopt, InitialScriptLine, 0,
        [this] { services_.systemOverlayController->FadeIn(nullptr); });
  }
}

void ADVManager::NextImpl() {
  // Commands that finish at once chain within the frame, but a script that never waits (calls
  // that branch without end) must still let the frame end, so that the window keeps drawing and
  // a run with a frame limit stops: past the budget the chain goes on in the next frame.
  for (budgetLeft_ = kCommandsPerFrame; budgetLeft_ > 0; --budgetLeft_) {
    std::optional<ScriptCommand> command = scriptParser.Next();
    // Running out of commands counts as a "return": both go back to the calling frame, or end the
    // scenario when no frame is left.
    if (!command || command->action == "return") {
      if (command && OnCommand) OnCommand(*command, true);
      if (StackFrames.empty()) {
        EndScenario();
        return;
      }
      RestoreFrame();
      continue;
    }
    if (DebugMode) RecordDebugText(command->code());
    const int pc = scriptParser.ProgramCounter();
    // With SkipEnd at 120, a command at 119 still skips, while the one at 120 already runs with
    // Skip at -1, because the reset comes before the call.
    if (SkipEnd != -1 && pc >= SkipEnd) {
      Skip = -1;
      SkipEnd = -1;
    }
    if (pc >= LoadEnd) LoadEnd = -1;
    // A Skip just set to -1 above still passes the test for not 0, so the action also runs at the
    // command where skipping ends. During a load it waits until LoadEnd is reached.
    if (afterSkipAction && Skip != 0 && (LoadEnd == -1 || pc >= LoadEnd)) {
      std::exchange(afterSkipAction, nullptr)();
    }
    Engine::Log::SetCurrentLine(command->lineNumber);
    CallMethod(*command, Skip);
    // A handler still waiting leaves the trigger false, and the chain stops here until a late
    // update. The check of ended_ keeps further commands from running once Exit was called.
    if (!CallNextTrigger || ended_) return;
    CallNextTrigger = false;
  }
  CallNextTrigger = true;
}

void ADVManager::CallMethod(const ScriptCommand& command, int skip) {
  const auto it = _methods.find(command.action);
  if (OnCommand) OnCommand(command, it != _methods.end());
  if (it == _methods.end()) {
    // Without this the script would stop for good at a command that has no handler.
    CallNextTrigger = true;
    return;
  }
  // The voice's file name survives only through an unbroken run of handled "voice" and "message"
  // commands; any other handled one clears it.
  if (command.action != "message" && command.action != "voice") CurrentVoiceFileName.clear();
  it->second->Call(command, Continuation(), skip);
}

void ADVManager::EndScenario() {
  Engine::Log::SetCurrent(std::nullopt);
  // The story is over, so no instant save is left to resume it from.
  services_.saveStore->ClearInstantSaveData();
  Exit("", nullptr);
}

bool ADVManager::IsLoadEnd() const {
  return LoadEnd == -1 || scriptParser.ProgramCounter() >= LoadEnd;
}

void ADVManager::RecordDebugText(std::string_view code) {
  // The text is the newest code first, each followed by a line feed; past the limit the
  // part from the last line feed on is cut, which drops the oldest line.
  if (debugLength_ > kDebugTextLimit) {
    // One cut is made per recorded code. From "b\na\n" the first cut takes the final line feed,
    // leaving "b\na"; the next takes "a" and the line feed before it, leaving "b". The length is
    // adjusted with each cut so that it matches what DebugText builds.
    if (debugTrailingLineFeed_) {
      debugTrailingLineFeed_ = false;
      debugLength_ -= 1;
    } else if (debugLines_.size() > 1) {
      debugLength_ -= debugLines_.back().size() + 1;
      debugLines_.pop_back();
    }
  }
  debugLines_.emplace_front(code);
  debugLength_ += code.size() + 1;
}

std::string ADVManager::DebugText() const {
  std::string text;
  text.reserve(debugLength_);
  for (std::size_t i = 0; i < debugLines_.size(); ++i) {
    text += debugLines_[i];
    if (i + 1 < debugLines_.size() || debugTrailingLineFeed_) text += '\n';
  }
  return text;
}

int ADVManager::Read(VariableArray array, int index) const {
  switch (array) {
    case VariableArray::Lflg: return globals.lflg[index];
    case VariableArray::Lwrk: return globals.lwrk[index];
    case VariableArray::Gflg: return services_.saveStore->GlobalData().gflg[index];
    // Gwrk is served by the return after the switch, which gives the function a result on every
    // path.
    case VariableArray::Gwrk: break;
  }
  return services_.saveStore->GlobalData().gwrk[index];
}

// Skip and auto mode exclude each other, so auto is ended first. The screen is then kept on only
// for a speed above 0.
void ADVManager::SetSkipMode(int skipSpeed, bool forceSkip) {
  if (AutoMode) {
    if (Skip > 0) Skip = -1;
    AutoMode = false;
    services_.screens->KeepScreenOn(false);
  }
  services_.screens->KeepScreenOn(skipSpeed > 0);
  Skip = skipSpeed;
  ForceSkip = forceSkip;
  services_.clickObserver->OnClick(false);
}

void ADVManager::SetAutoMode(bool isAutoMode) {
  if (Skip > 0) Skip = -1;
  AutoMode = isAutoMode;
  services_.screens->KeepScreenOn(isAutoMode);
  if (isAutoMode) {
    // The text is marked complete before the click is sent, so that the click meets a finished
    // message.
    services_.windowManager->MarkTextComplete();
    services_.clickObserver->OnClick(true);
  }
}

void ADVManager::Exit(const std::string& nextSceneName, Action next) {
  SceneReplayMode = false;
  // Set at once and not after the fade, so that NextImpl stops while the screen is still fading
  // out.
  ended_ = true;
  services_.systemOverlayController->FadeOut([this, nextSceneName, next = std::move(next)] {
    if (!nextSceneName.empty()) services_.screens->LoadScene(nextSceneName);
    if (next) next();
    if (AfterSceneClosedAction) std::exchange(AfterSceneClosedAction, nullptr)();
    // Done before the unloading, so that nothing run by it finds the closing manager through
    // Instance.
    if (Instance == this) Instance = nullptr;
    services_.screens->UnloadScene("ADV");
    if (OnClosed) OnClosed();
  });
}

void ADVManager::HideWindowByUser(Action next) {
  IsHideWindowByUser = true;
  services_.windowManager->Hide(0.2f, std::move(next), true);
}

void ADVManager::ShowWindowByUser() {
  // PlayerScreenShots turns Active off while it takes a picture, so the window cannot be brought
  // back into the shot this way.
  if (!Active) return;
  services_.windowManager->Show();
  IsHideWindowByUser = false;
}

void ADVManager::TakeScreenShot(Action afterTakeAction) {
  IScreenCapture* capture = services_.screenCapture;
  services_.windowManager->Hide(0.2f, [capture, after = std::move(afterTakeAction)]() mutable {
    // With no capture the action still runs once the window is hidden; a caller that waits for it
    // to restore its state would otherwise hang.
    if (capture) {
      capture->Take(std::move(after));
    } else if (after) {
      after();
    }
  }, true);
}

}  // namespace ADV::Manager
