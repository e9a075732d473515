// Starting scripts, the call stack, resuming at a line and scene replay.
#include <utility>

#include "engine/core/log.h"
#include "interpreter/adv_manager.h"

namespace ADV::Manager {

namespace {

std::string LastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void ADVManager::Run(const std::string& path, std::optional<std::string> bundle, int pc,
                     int start, Action next) {
  services_.soundManager->StopAll();
  std::string fullPath = path;
  if (bundle) {
    services_.resources->ImportBundle(*bundle, std::nullopt, {});
    fullPath = *bundle + "/" + path;
  }
  Load(fullPath, "");
  if (pc != 0) {
    ResumeAt(pc, start, std::move(next));
  } else if (next) {
    next();
  }
  CallNextTrigger = true;
}

void ADVManager::ResumeAt(int pc, int start, Action next) {
  if (start != 0) {
    scriptParser.BackToScript(start);
  } else {
    scriptParser.BackToScript("scene", pc);
  }
  const int previousMessage = scriptParser.GetPreviousMessageAfterward(pc);
  if (scriptParser.ProgramCounter() < previousMessage) {
    Skip = 0;
    SkipEnd = previousMessage;
  }
  LoadEnd = pc;
  afterSkipAction = std::move(next);
}

bool ADVManager::Load(const std::string& path, std::string_view label) {
  budgetLeft_ -= kScriptReadCommands;
  std::optional<IScriptResources::ScriptText> script =
      services_.resources->LoadScriptText(path);
  if (!script) {
    // The resource layer has said why; an empty script returns to the caller at once.
    script = IScriptResources::ScriptText{{}, nullptr, path};
  }
  // The call stack is kept in the external-folder mode too, so that a writer working on
  // loose files sees the same flow as the shipped game.
  SaveCurrentFrame();
  if (!services_.resources->IsExternal()) UpdateLocalAssets(script->archive);
  scriptParser.Load(script->text, LastComponent(path), 0);
  ScriptName = path;
  ScriptFile = std::move(script->file);
  Engine::Log::SetCurrent(Where(0));
  const bool found = label.empty() || scriptParser.JumpToLabel(label, false);
  if (DebugMode) {
    // Positions in a script are written against its backgrounds' size.
    const auto scene = scriptParser.GetFirstSceneName();
    const auto width = scene ? services_.resources->ImageWidth(*scene) : std::nullopt;
    if (width && *width > 0) AssetScale = 1280.0f / static_cast<float>(*width);
  }
  return found;
}

void ADVManager::Call(const std::string& path, std::string_view label, int lineNumber) {
  const Engine::Log::Location caller = Where(lineNumber);
  const std::string target = label.empty() ? path : path + ":" + std::string(label);
  if (StackFrames.size() < kMaxCallDepth) {
    if (!Load(path, label)) {
      Engine::Log::At(Engine::Log::Level::Error, caller, "`call " + target + "`: " + path + " has no label `" +
                      std::string(label) + ":`; the call comes back at once");
    }
    return;
  }
  if (!tooDeepCalls_.insert(caller.Text()).second) return;
  Engine::Log::At(Engine::Log::Level::Error, caller, "`call " + target + "` would open more than " +
                  std::to_string(kMaxCallDepth) +
                  " calls (does a script call itself without end?); the call is passed over");
}

void ADVManager::UpdateLocalAssets(AssetScope archive) {
  services_.resources->UseLocalAssets(std::move(archive));
}

void ADVManager::SaveCurrentFrame() {
  AssetScope imports = services_.resources->TakeImports();
  if (ScriptName.empty()) return;  // the first script has no caller
  StackFrames.push_back(StackFrame{scriptParser.CurrentScriptPath(), scriptParser.ProgramCounter(),
                                   services_.resources->LocalAssets(), std::move(imports)});
}

void ADVManager::RestoreFrame() {
  StackFrame frame = std::move(StackFrames.back());
  StackFrames.pop_back();
  budgetLeft_ -= kScriptReadCommands;
  services_.resources->RestoreScope(frame.LocalAssets, frame.ImportedAssets);
  std::optional<IScriptResources::ScriptText> script =
      services_.resources->LoadScriptText(frame.Name);
  scriptParser.Load(script ? script->text : std::string(), frame.Name, frame.ProgramCounter);
  // The read marks and the scenario name follow the script that runs again.
  ScriptName = frame.Name;
  ScriptFile = script ? std::move(script->file) : frame.Name;
  Engine::Log::SetCurrent(Where(0));
}

void ADVManager::SkipTo(int programCounter, int loadEndProgramCounter, Action next) {
  if (scriptParser.ProgramCounter() < programCounter) {
    Skip = 0;
    SkipEnd = programCounter;
  }
  LoadEnd = loadEndProgramCounter;
  afterSkipAction = std::move(next);
  CallNextTrigger = true;
}

void ADVManager::SetSceneReplay(std::string scriptFileName, std::string labelName,
                                std::string bgmName, Action afterSceneClosedAction) {
  SceneReplayMode = true;
  SceneReplayScriptFileName = std::move(scriptFileName);
  SceneReplayLabelName = std::move(labelName);
  SceneReplayBGMName = std::move(bgmName);
  AfterSceneClosedAction = std::move(afterSceneClosedAction);
}

void ADVManager::SceneReplay() {
  services_.soundManager->StopAll();
  Load(SceneReplayScriptFileName, "");
  scriptParser.JumpToSceneReplay(SceneReplayLabelName);
  // The scene is rebuilt silently up to its marker, as a save is, and plays from there.
  ResumeAt(scriptParser.ProgramCounter(), 0,
           [this] { services_.systemOverlayController->FadeIn(nullptr); });
  CallNextTrigger = true;
}

}  // namespace ADV::Manager
