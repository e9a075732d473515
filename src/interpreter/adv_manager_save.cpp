// Building save data and the log, and restoring a saved position.
#include <utility>

#include "engine/core/log.h"
#include "interpreter/adv_manager.h"
#include "interpreter/call_stack_relocator.h"

namespace ADV::Manager {

// Copies the play's state into the static CurrentSaveData, so callers pick the result up there.
// Scenario and flags are cloned, so later changes in play don't reach the save. No position field
// is filled in: the position comes from the log, as LoadState reads it back. Without a picture
// `next` runs before this returns; with one it waits for the picture.
void ADVManager::MakeCurrentSaveData(std::int64_t dateTime, Action next, bool isTakeScreenShot) {
  SaveData data;
  data.Scenario = Scenario::GetClone(CurrentScenario);
  data.lflg = globals.lflg.Clone();
  data.lwrk = globals.lwrk.Clone();
  data.Log = Log;
  data.SaveDateTime = dateTime;
  CurrentSaveData = std::move(data);
  if (!isTakeScreenShot) {
    if (next) next();
    return;
  }
  services_.screens->TakeScreenShot([next = std::move(next)](std::vector<std::uint8_t> picture) {
    // The picture arrives later, when CurrentSaveData may have been reset, so it is checked first;
    // `next` runs either way.
    if (CurrentSaveData) CurrentSaveData->ScreenShot = std::move(picture);
    if (next) next();
  });
}

SaveData& ADVManager::SaveState(SaveData saveData, int slotNum) {
  // An unused slot number gets its entry created here. The returned reference stays valid while
  // other slots are added, since map entries don't move.
  SaveData& slot = services_.saveStore->SaveDatas()[slotNum];
  slot = std::move(saveData);
  services_.saveStore->SaveFile(slotNum);
  return slot;
}

// The screen stays black from here until the action that ends the rebuild fades it in. Flags are
// put back before any script is loaded, so replayed commands start from the saved values.
void ADVManager::LoadState(const SaveData& saveData) {
  services_.clickObserver->Clear();
  services_.systemOverlayController->ShowBlack();
  services_.stage->SetFilmTime(0);
  services_.stage->ResetBackground();
  globals.lflg = saveData.lflg.Clone();
  globals.lwrk = saveData.lwrk.Clone();
  // The save keeps the scenario it was made in; the rebuild from the scene line need not pass
  // the `title` that set it, so without this a load shows another chapter's title.
  if (saveData.Scenario) CurrentScenario = Scenario::GetClone(*saveData.Scenario);
  const LogItemPtr position = saveData.GetLogItem();
  if (!position) {
    // A save without a log has no position: start its scenario from the beginning rather
    // than leave the screen black.
    Log.clear();
    ForgetPlayInProgress();
    Run(InitialScriptName, std::nullopt, InitialScriptLine, 0,
        [this] { services_.systemOverlayController->FadeIn(nullptr); });
    return;
  }
  // The last entry is the position itself and would be listed twice once its message is logged
  // again: of three saved entries, two go back into the log and the third is resumed.
  Log.assign(saveData.Log.begin(), saveData.Log.end() - 1);
  LoadLogItem(position, [this] {
    services_.chooseManager->Close();
    services_.windowManager->ShowMessageTexts();
    services_.systemOverlayController->FadeIn(nullptr);
  });
}

void ADVManager::LoadLogItem(const LogItemPtr& logItem, Action next) {
  ForgetPlayInProgress();
  Choices = logItem->Choices;
  ChoicesCount = 0;
  services_.soundManager->StopAll();
  // Must come before FindResumePoint, which searches whatever script the parser holds.
  Load(logItem->ScriptFileName, "");
  const SavePositionFinder::ResumePoint point = FindResumePoint(*logItem);
  // The call stack is relocated now, while this action is being built, and not when the rebuild
  // ends. Holding `logItem` keeps the item alive until then.
  Action after = [this, logItem, frames = RelocateCallStack(*logItem, point.lineNumber), next = std::move(next)] {
    services_.chooseManager->Close();
    services_.windowManager->ShowMessageTexts();
    // Load pushes the script being left as if it were a caller, so the whole stack is replaced
    // once the rebuild is over.
    StackFrames = frames;
    if (next) next();
    services_.soundManager->RestoreBGMState(logItem->BGMState);
    services_.soundManager->RestoreStreamSEState(logItem->streamSEState);
    CurrentVoiceFileName = logItem->VoiceFileName;
    if (!CurrentVoiceFileName.empty()) services_.soundManager->PlayVoices(CurrentVoiceFileName);
  };
  // What Run does after loading the script, at the line where the saved message is now.
  if (point.lineNumber != 0) {
    ResumeAt(point.lineNumber, point.startLineNumber, std::move(after));
  } else {
    after();
  }
  CallNextTrigger = true;
}

void ADVManager::ForgetPlayInProgress() {
  // Handlers still waiting for the play that is left behind must not move the new one on.
  ++continuationEpoch_;
  services_.chooseManager->Close();
  // Only the value 0, which ResumeAt sets for a rebuild, is ended; any other skip setting survives
  // the load.
  if (Skip == 0) Skip = -1;
  SkipEnd = -1;
  // Dropped without being run: it belongs to a rebuild that will no longer finish.
  afterSkipAction = nullptr;
  continueTextStartLine.reset();
  services_.windowManager->EndContinuedText();
  PlanToPlayVoiceList.clear();
  CurrentVoiceFileName.clear();
  // Otherwise the next log item could record a scene line of the script left behind as its
  // StartLineNumber.
  PrevSceneLineNumber = 0;
}

// The outcome only decides what is logged; the point is returned unchanged, even when the saved
// line is missing.
SavePositionFinder::ResumePoint ADVManager::FindResumePoint(const LogItem& item) const {
  const SavePositionFinder::ResumePoint point = SavePositionFinder(scriptParser).Find(item);
  // Told at the line the game goes on from, in the script as it is now.
  const Engine::Log::Location here = Where(point.lineNumber);
  const std::string saved = "the saved line " + std::to_string(item.LineNumber) + " of " + item.ScriptFileName;
  switch (point.outcome) {
    case SavePositionFinder::Outcome::AtSavedLine: break;
    case SavePositionFinder::Outcome::Moved:
      Engine::Log::At(Engine::Log::Level::Info, here, saved + " has moved to this line in the script as it is now");
      break;
    case SavePositionFinder::Outcome::Missing:
      Engine::Log::At(Engine::Log::Level::Warning, here,
                      saved + " is no longer in the script; the game goes on from this scene line");
      break;
  }
  return point;
}

std::vector<StackFrame> ADVManager::RelocateCallStack(const LogItem& item, int resumeLine) const {
  if (item.StackFrames.empty()) return {};
  // Reads callers' texts without loading them into scriptParser, which already holds the script to
  // resume.
  CallStackRelocator relocator([this](const std::string& name) -> std::optional<std::string> {
    std::optional<IScriptResources::ScriptText> script = services_.resources->LoadScriptText(name);
    if (!script) return std::nullopt;
    return std::move(script->text);
  });
  std::vector<StackFrame> frames;
  for (CallStackRelocator::Relocated& relocated : relocator.Relocate(item.StackFrames, item.ScriptFileName, resumeLine)) {
    // The caller's file is read only when the play returns to it: its script's name stands for it.
    const Engine::Log::Location caller{relocated.frame.Name, relocated.frame.ProgramCounter};
    const std::string saved = "the saved call at line " + std::to_string(relocated.savedLine);
    switch (relocated.outcome) {
      case CallStackRelocator::Outcome::AtSavedLine: break;
      case CallStackRelocator::Outcome::Moved:
        Engine::Log::At(Engine::Log::Level::Info, caller, saved + " has moved to this line in the script as it is now");
        break;
      case CallStackRelocator::Outcome::Missing:
        Engine::Log::At(Engine::Log::Level::Warning, caller, saved + " is no longer in the script; the called script " +
                                                                 "returns to this line as saved");
        break;
      case CallStackRelocator::Outcome::NoScript:
        Engine::Log::At(Engine::Log::Level::Warning, Engine::Log::Location{relocated.frame.Name},
                        "the saved caller cannot be read; its frame is kept as saved");
        break;
    }
    // Every outcome keeps its frame, so the stack depth doesn't change. The move comes last
    // because the messages above still read the frame's name.
    frames.push_back(std::move(relocated.frame));
  }
  return frames;
}

void ADVManager::OnApplicationPause(std::int64_t now) {
  // While Skip is 0 the position may be half rebuilt, and a scene replay is not the player's own
  // progress, so neither overwrites the instant save.
  if (Skip == 0 || SceneReplayMode) return;
  MakeCurrentSaveData(now, nullptr, false);
  // CurrentSaveData is certain to be filled here, because without a screenshot it is set before
  // the call above returns.
  services_.saveStore->SaveInstantSaveData(&*CurrentSaveData);
}

LogItemPtr ADVManager::MakeCurrentLogItemAndAddLogList(const std::string& name,
                                                       const std::string& message,
                                                       const std::string& choiseSelect,
                                                       const std::string& choiceAnswer) {
  // A continued text is logged at the line where it began: started at 40 and now at 43, it is
  // saved as 40, so a load shows it whole. The start line is used up by this one item.
  const int line = continueTextStartLine.value_or(scriptParser.ProgramCounter());
  continueTextStartLine.reset();
  auto item = std::make_shared<LogItem>();
  item->CharaName = name;
  item->Text = message;
  item->ScriptFileName = scriptParser.CurrentScriptPath();
  item->LineNumber = line;
  item->StartLineNumber = PrevSceneLineNumber;
  // Takes the voice names away as it reads them, so the following item doesn't inherit them.
  item->VoiceFileName = GetCurrentVoiceFile();
  item->StackFrames = StackFrames;
  item->streamSEState = services_.soundManager->GetStreamSEState();
  item->BGMState = services_.soundManager->GetBGMState();
  item->ChoiceSelect = choiseSelect;
  item->ChoiceAnswer = choiceAnswer;
  item->Choices = Choices;
  Log.push_back(item);
  // -1 means no limit. With a limit of 100, the 101st item pushes out the oldest; with 0 the list
  // stays empty, yet the returned item is still valid.
  while (MaxLogItemCount != -1 && static_cast<int>(Log.size()) > MaxLogItemCount) {
    Log.erase(Log.begin());
  }
  PlanToPlayVoiceList.clear();
  return item;
}

void ADVManager::ChoiseSelect(int chooseNum) {
  services_.chooseManager->Close();
  services_.windowManager->ShowTexts();
  // Stored before the trigger is armed, so the commands after the `select` line find the answer in
  // place.
  globals.lwrk.Set(0, chooseNum);
  CallNextTrigger = true;
}

// Reading empties the list: a second call in a row returns nothing.
std::vector<std::string> ADVManager::GetCurrentVoiceFile() {
  return std::exchange(CurrentVoiceFileName, {});
}

}  // namespace ADV::Manager
