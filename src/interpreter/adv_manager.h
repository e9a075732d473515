// The interpreter of the game screen: it steps through a script, hands every command to the
// handler registered for its keyword, and waits whenever a handler keeps the continuation.
// It owns the call stack, the local flags, the message log and the skip, auto and replay
// states, and it rebuilds a saved position by replaying the script up to the saved line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/loop/frame_loop.h"
#include "interpreter/game_screen_services.h"
#include "interpreter/icommand.h"
#include "interpreter/message_receiver.h"
#include "interpreter/save_position_finder.h"
#include "script/globals.h"
#include "script/log_item.h"
#include "script/save_data.h"
#include "script/scenario.h"
#include "script/script_parser.h"
#include "script/stack_frame.h"
#include "script/variable_source.h"

namespace ADV::Manager {

class ADVManager : private ADV::Common::IVariableSource {
 public:
  using LogItem = ADV::Manager::LogItem;
  using PluginLoader = std::function<void(ADVManager&)>;

  // How many commands one frame runs at most. A rebuild of a saved position through a long
  // script still fits in a frame or two (a command that finishes at once costs well under a
  // microsecond), and a script that never waits leaves the rest of the frame to drawing.
  static constexpr int kCommandsPerFrame = 50000;
  // What reading a script for a call or a return counts against that budget: it costs about
  // as much as a hundred other commands.
  static constexpr int kScriptReadCommands = 100;
  // How many calls may be open at once: a script that calls itself without end is stopped
  // here, long before its callers fill the memory.
  static constexpr std::size_t kMaxCallDepth = 1000;

  struct Configuration {
    std::string InitialScriptName;
    int InitialScriptLine = 0;
    int MaxLogItemCount = -1;
    bool DebugMode = false;
    float AssetScale = 1.0f;
  };

  // Creation: registers the handlers through `loadPlugins` and becomes `Instance`.
  ADVManager(const GameScreenServices& services, Configuration configuration,
             const PluginLoader& loadPlugins);
  ~ADVManager();
  ADVManager(const ADVManager&) = delete;
  ADVManager& operator=(const ADVManager&) = delete;

  // One instance per handler class, under every keyword it declares; a keyword already
  // taken keeps its first handler.
  void Register(std::unique_ptr<ADV::Commands::Base::ICommand> handler);

  // Just before the game screen's first frame: volumes, the overlay fade and the choice of
  // new game, loaded save or scene replay.
  void Start();

  void Run(const std::string& path, std::optional<std::string> bundle, int pc, int start,
           Action next);
  // False when `label` is given and the script does not hold it (the script then ends at once).
  bool Load(const std::string& path, std::string_view label);
  // `call` at `lineNumber` of the current script: runs `path` from `label` above it, or, with
  // kMaxCallDepth calls open, logs an error naming the line and goes on after the call.
  void Call(const std::string& path, std::string_view label, int lineNumber);
  // The continuation handed to every handler: it only arms the trigger.
  void Next() { CallNextTrigger = true; }
  void NextImpl();
  // A loaded position retires the continuations handed out before it.
  ADV::Commands::Base::Next Continuation() {
    return [this, epoch = continuationEpoch_] {
      if (epoch == continuationEpoch_) CallNextTrigger = true;
    };
  }
  void SkipTo(int programCounter, int loadEndProgramCounter, Action next);
  bool IsLoadEnd() const;

  void SetSkipMode(int skipSpeed, bool forceSkip);
  void SetAutoMode(bool isAutoMode);

  static void SetSceneReplay(std::string scriptFileName, std::string labelName,
                             std::string bgmName, Action afterSceneClosedAction);
  void SceneReplay();

  void MakeCurrentSaveData(std::int64_t dateTime, Action next, bool isTakeScreenShot);
  SaveData& SaveState(SaveData saveData, int slotNum);
  void LoadState(const SaveData& saveData);
  void LoadLogItem(const LogItemPtr& logItem, Action next);
  // The app was sent to the background: keep the position as the instant save.
  void OnApplicationPause(std::int64_t now);

  void Exit(const std::string& nextSceneName, Action next);
  void HideWindowByUser(Action next);
  void ShowWindowByUser();
  // Hides the window for a picture of the stage, takes it, then runs `afterTakeAction` (may be
  // empty); the caller shows the window again. Without a capture the action runs unpictured.
  void TakeScreenShot(Action afterTakeAction);

  // Closes the open choice and goes on after the `select` line with the answer in lwrk[0].
  void ChoiseSelect(int chooseNum);

  LogItemPtr MakeCurrentLogItemAndAddLogList(const std::string& name, const std::string& message,
                                             const std::string& choiseSelect,
                                             const std::string& choiceAnswer);
  std::vector<std::string> GetCurrentVoiceFile();

  void SaveCurrentFrame();
  void RestoreFrame();

  // What the debug console shows: every executed command's code, newest first.
  std::string DebugText() const;

  // Line `lineNumber` of the script being run, for the log.
  Engine::Log::Location Where(int lineNumber) const { return Engine::Log::Location{ScriptFile, lineNumber}; }

  const GameScreenServices& Services() const { return services_; }
  Engine::FrameLoop& Loop() const { return *services_.loop; }
  ADV::Common::ScriptParser& Parser() { return scriptParser; }
  const ADV::Common::ScriptParser& Parser() const { return scriptParser; }
  bool HasHandler(std::string_view action) const;
  // Every keyword a handler was registered for, sorted (`advplay keywords`, the demo's checks).
  std::vector<std::string> Keywords() const;
  // Set when the outermost script has ended and the screen is closing or closed.
  bool Ended() const { return ended_; }

  // Called for every command the loop reaches, with whether a handler takes it (the debug
  // console and the trace listen here); `return`, which the interpreter takes itself, as handled.
  std::function<void(const ADV::Common::ScriptCommand&, bool handled)> OnCommand;
  // Called when the game screen has closed.
  Action OnClosed;

  // The class-level state below outlives a game screen, as the game keeps it between its screens;
  // a new run of the game starts without any of it.
  static void ResetClassState();
  static ADVManager* Instance;
  static std::optional<SaveData> CurrentSaveData;
  static bool SceneReplayMode;
  static std::string SceneReplayLabelName;
  static std::string SceneReplayBGMName;
  static std::string SceneReplayScriptFileName;
  static Action AfterSceneShowedAction;
  static Action AfterSceneClosedAction;
  static Action ForceTouchAction;

  bool DebugMode = false;
  bool IsHideWindowByUser = false;
  std::string ScriptName;
  // ScriptName's file as the writer knows it ("scripts/main.txt"): what the log's messages
  // about the script's lines name.
  std::string ScriptFile;
  Scenario CurrentScenario;
  std::string InitialScriptName;
  int InitialScriptLine = 0;
  Globals globals;
  std::vector<StackFrame> StackFrames;  // bottom first; back() is the top
  std::vector<ADV::Commands::IMessageReceiver*> MessageReceivers;
  std::vector<LogItemPtr> Log;
  int MaxLogItemCount = -1;
  std::vector<std::string> CurrentVoiceFileName;
  std::vector<std::string> PlanToPlayVoiceList;
  int PrevSceneLineNumber = 0;
  std::vector<int> Choices;
  int ChoicesCount = 0;
  bool Active = false;
  bool AutoMode = false;
  int Skip = -1;
  bool ForceSkip = false;
  int SkipEnd = -1;
  int LoadEnd = 0;
  Action afterSkipAction;
  std::optional<int> continueTextStartLine;
  float AssetScale = 1.0f;
  bool CallNextTrigger = false;
  // Set by `scene`, performed by the first message after it.
  bool InstantSaveArmed = false;

 private:
  int Read(ADV::Common::VariableArray array, int index) const override;
  void CallMethod(const ADV::Common::ScriptCommand& command, int skip);
  void RecordDebugText(std::string_view code);
  void StartDecision();
  void EndScenario();
  void ResumeAt(int pc, int start, Action next);
  void UpdateLocalAssets(AssetScope archive);
  // Drops what the play before a load left waiting: continuations, choice, skip, voices.
  void ForgetPlayInProgress();
  SavePositionFinder::ResumePoint FindResumePoint(const LogItem& item) const;
  // The item's call stack with each caller's return line found again in its script as it is
  // now, the play resuming at `resumeLine` of the item's script.
  std::vector<StackFrame> RelocateCallStack(const LogItem& item, int resumeLine) const;

  GameScreenServices services_;
  ADV::Common::ScriptParser scriptParser;
  std::vector<std::unique_ptr<ADV::Commands::Base::ICommand>> handlers_;
  std::unordered_map<std::string_view, ADV::Commands::Base::ICommand*> _methods;
  Engine::UpdateHandle frameUpdate_;
  std::deque<std::string> debugLines_;  // newest first
  bool debugTrailingLineFeed_ = true;
  std::size_t debugLength_ = 0;
  bool ended_ = false;
  std::uint64_t continuationEpoch_ = 0;
  // The `call` lines already reported as too deep: a loop around one reports it once.
  std::set<std::string> tooDeepCalls_;
  int budgetLeft_ = kCommandsPerFrame;  // of the frame's commands, while NextImpl runs
};

}  // namespace ADV::Manager
