// What the interpreter asks of the rest of the game screen. Each service is a narrow
// interface so that the window, the stage, the sound and the save store can be the real
// ones or headless recorders without the interpreter knowing which.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/rx.h"
#include "script/save_data.h"
#include "script/sound_state.h"
#include "script/stack_frame.h"

namespace Engine {
class FrameLoop;
}

namespace ADV::Stage {
class SceneManager;
class BustshotManager;
}  // namespace ADV::Stage

namespace ADV::Manager {

class SoundManager;

using Action = std::function<void()>;

// Taps on the game screen (the input observer).
class IClickObserver {
 public:
  virtual ~IClickObserver() = default;
  // Accepted taps; with a count, completes after that many.
  virtual Engine::Rx::Observable<Engine::Rx::Unit> Observe(int count = -1) = 0;
  // A tap made by the program (menu, auto mode); `cancelSkip` ends the player's skip mode.
  virtual void OnClick(bool cancelSkip) = 0;
  virtual void Clear() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

class ISoundManager {
 public:
  virtual ~ISoundManager() = default;
  virtual void StopAll() = 0;
  virtual void SetVolumes(float bgm, float se, float streamSe, float voice) = 0;
  virtual BGMState GetBGMState() const = 0;
  virtual SoundState GetStreamSEState() const = 0;
  virtual void RestoreBGMState(const BGMState& state) = 0;
  virtual void RestoreStreamSEState(const SoundState& state) = 0;
  virtual void PlayVoices(const std::vector<std::string>& files) = 0;
  // A tap on a completely shown line cuts the voices when the player wants it so.
  virtual void StopVoices() {}
  virtual bool IsPlayingVoice() const = 0;
  // One BGM channel stopped at once, without a fade (a movie starting).
  virtual void StopBGM(int /*channel*/) {}
};

// Movies shown full screen over the game screen.
class IVideoController {
 public:
  virtual ~IVideoController() = default;
  // Starts the movie; false (logged) when it cannot be found: then nothing shows and no end
  // comes. `canSkipTapCount` taps within 0.5 s of each other end it; 0: taps do nothing.
  virtual bool Play(const std::string& filename, int canSkipTapCount) = 0;
  // Ends the movie: the end stream emits 0.
  virtual void Stop() = 0;
  // Emits once for every end of a movie, after the movie has been taken off the screen.
  virtual Engine::Rx::Observable<int> ObserveEndOfMovie() = 0;
};

class IWindowManager {
 public:
  virtual ~IWindowManager() = default;
  virtual void Show() = 0;
  // A temporary hide (the player's gesture, a screenshot) keeps the texts for the next show.
  virtual void Hide(float seconds, Action next, bool temporary = false) = 0;
  virtual bool IsShowing() const = 0;
  // Fully opaque: not fading in or out.
  virtual bool IsOpaque() const = 0;
  // The message text and the name plate, without the window frame: a choice hides them.
  virtual void SetTextsAlpha(float alpha) = 0;
  // Over 0.2 s in normal play, at once while skipping.
  virtual void HideTexts(Action next) = 0;
  virtual void ShowTexts() = 0;
  // A reading shown as ruby over every later occurrence of `word`.
  virtual void RegisterRubyPair(const std::string& word, const std::string& kana) = 0;
  virtual void SetMessage(const std::string& name, const std::string& text, bool isRead,
                          bool isContinue, bool isClickWait) = 0;
  virtual std::string ShownName() const = 0;
  virtual void ShowMessageTexts() = 0;
  virtual bool IsTextComplete() const = 0;
  // A tap on the text: a reveal still running completes at its next step.
  virtual void FinishText() = 0;
  // The text counts as completely shown from now on (a program tap, auto mode switched on).
  virtual void MarkTextComplete() {}
  // A scene change: the next line writes the instant save.
  virtual void ArmInstantSave() {}
  // A scene change: the next line starts a new text even after a continued one.
  virtual void EndContinuedText() {}
};

// The full-screen black overlay used for fades between states.
class ISystemOverlay {
 public:
  virtual ~ISystemOverlay() = default;
  virtual void ShowBlack() = 0;
  virtual void FadeIn(Action next) = 0;   // from black to clear
  virtual void FadeOut(Action next) = 0;  // from clear to black
};

// Background, film and character sprites, as far as the interpreter touches them.
class IStage {
 public:
  virtual ~IStage() = default;
  virtual void ResetBackground() = 0;
  virtual void SetFilmTime(float time) = 0;
  // Starts the prepared sprite changes together; `next` runs when all have finished.
  virtual void ExecuteBustshots(Action next) = 0;
  virtual bool IsMovingByEvent() const = 0;
  // A sprite still moving by the last movement command; a tap finishes that movement.
  virtual bool MovingByLastEvent() const = 0;
  virtual void LastEventSkip() = 0;
};

// The answer buttons of a choice.
class IChooseManager {
 public:
  virtual ~IChooseManager() = default;
  // Shows the container with one button per label; `chosen` runs with the index of the
  // button the player releases.
  virtual void Open(const std::vector<std::string>& labels, std::function<void(int)> chosen) = 0;
  // Hides the container and destroys its buttons.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The highest answer index a choice offers.
  virtual int MaxChooseCount() const { return 7; }
  // Answers with button `n` as if the player released it there (scripted input, keys); false
  // when no such button is shown.
  virtual bool Choose(int n) = 0;
};

// Where saves are kept. A write may finish after the call that asked for it; one that fails
// then is told to the failure listener, on the game's thread, when the store learns of it.
class ISaveStore {
 public:
  struct Outcome {
    std::string error;  // empty: written, or accepted for writing
    bool Ok() const { return error.empty(); }
  };
  // `what` is "slot" (with the slot's number), "global" or "instant".
  using FailureListener = std::function<void(const std::string& what, int slot, const std::string& error)>;

  virtual ~ISaveStore() = default;
  virtual GlobalDataItem& GlobalData() = 0;
  virtual void SaveGlobalData() = 0;
  virtual void SaveInstantSaveData(const SaveData* saveData) = 0;
  virtual void ClearInstantSaveData() = 0;
  virtual std::map<int, SaveData>& SaveDatas() = 0;
  virtual Outcome SaveFile(int slotNum) = 0;
  // Replaces the listener (none: nobody is told but the log).
  virtual void OnWriteFailed(FailureListener) {}
  // Tells the listener of the writes that failed since the last call; called once a frame.
  virtual void Poll() {}
};

// Where scripts come from: the resource layer, seen through what the call stack needs.
class IScriptResources {
 public:
  virtual ~IScriptResources() = default;
  struct ScriptText {
    std::string text;
    AssetScope archive;  // the archive the script came from, when it came from one
    // The file as the writer knows it ("scripts/main.txt", "rooftop.zip/scripts/roof.txt"),
    // named by the log's messages about the script; the script's name when it has no file.
    std::string file;
  };
  // The text of a listed script, or none (logged) when it is not listed or not readable.
  virtual std::optional<ScriptText> LoadScriptText(std::string_view path) = 0;
  virtual bool IsExternal() const = 0;
  // The current imports, replaced by an empty set for the script about to start.
  virtual AssetScope TakeImports() = 0;
  virtual AssetScope LocalAssets() const = 0;
  virtual void UseLocalAssets(AssetScope archive) = 0;
  virtual void RestoreScope(AssetScope localAssets, AssetScope imports) = 0;
  // `where` is the script line that asked ("main:12"), named in what the import reports.
  virtual bool ImportBundle(std::string_view name, std::optional<std::string_view> alias,
                            std::string_view where) = 0;
  // The width in pixels of a picture, for the debug aids; none when it cannot be read.
  virtual std::optional<int> ImageWidth(std::string_view) { return std::nullopt; }
};

// The screens around the game screen and the platform switches it uses.
class IScreenHost {
 public:
  virtual ~IScreenHost() = default;
  virtual void LoadScene(std::string_view name) = 0;
  virtual void UnloadScene(std::string_view name) = 0;
  virtual void KeepScreenOn(bool on) = 0;
  // The drawn frame as an encoded picture, delivered after the frame has been drawn.
  virtual void TakeScreenShot(std::function<void(std::vector<std::uint8_t>)> done) = 0;
};

// A picture of the stage for the player, taken once the current frame has been drawn.
class IScreenCapture {
 public:
  virtual ~IScreenCapture() = default;
  // `taken` (may be empty) runs once, after the picture has been taken.
  virtual void Take(Action taken) = 0;
};

// The player's settings the interpreter and its handlers read.
struct PlaySettings {
  float bgmVolume = 0.4f;
  float seVolume = 1.0f;
  float voiceVolume = 1.0f;
  int skipType = 1;  // 1: skip only lines already read
  int skipSpeed = 5;
  float autoModeWaitTimeBasic = 0.5f;
  float autoModeWaitTimeChar = 0.07f;
  bool isCancelSkipAfterShowChoices = false;
  float textShowInterval = 0.016f;  // seconds per letter of the reveal
  bool isSetAlreadyReadTextColor = true;
  float movieVolume = 0.4f;
  bool voiceCut = false;       // a tap on a completely shown line stops the voices
  bool bgmAutoAdjust = false;  // the music is lowered while a voice plays
  // Per character number; the last entry serves every number outside the list.
  std::vector<float> characterVoiceVolumeList = std::vector<float>(kCharacterCount, 1.0f);
  std::vector<bool> characterVoiceMuteList = std::vector<bool>(kCharacterCount, false);
  static constexpr int kReadTextOnly = 1;
  static constexpr std::size_t kCharacterCount = 8;

  float GetCharacterVoiceVolume(int characterNumber) const {
    return Entry(characterVoiceVolumeList, characterNumber, 1.0f);
  }
  bool GetCharacterVoiceIsMute(int characterNumber) const {
    return Entry(characterVoiceMuteList, characterNumber, false);
  }

 private:
  template <class List, class T>
  static T Entry(const List& list, int n, T fallback) {
    if (list.empty()) return fallback;
    if (n >= 0 && static_cast<std::size_t>(n) < list.size()) return list[static_cast<std::size_t>(n)];
    return list.back();
  }
};

struct GameScreenServices {
  Engine::FrameLoop* loop = nullptr;
  IClickObserver* clickObserver = nullptr;
  ISoundManager* soundManager = nullptr;
  IWindowManager* windowManager = nullptr;
  ISystemOverlay* systemOverlayController = nullptr;
  IStage* stage = nullptr;
  IChooseManager* chooseManager = nullptr;
  ISaveStore* saveStore = nullptr;
  IScriptResources* resources = nullptr;
  IScreenHost* screens = nullptr;
  // Null where a run draws nothing: a screenshot then has no picture.
  IScreenCapture* screenCapture = nullptr;
  const PlaySettings* settings = nullptr;
  // Null where a run shows no movies (the `movie` command then goes on at once).
  IVideoController* videoController = nullptr;
  // The stage's objects for the commands that drive them; null where a run has no stage (the
  // commands then go on at once).
  ADV::Stage::SceneManager* sceneManager = nullptr;
  ADV::Stage::BustshotManager* bustshotManager = nullptr;
  // The sound channels for the sound commands; null where a run plays no sound (the commands
  // then go on at once).
  SoundManager* soundChannels = nullptr;
};

}  // namespace ADV::Manager
