// The message window of the game screen: the frame, the name plate and the text, and the
// voice-repeat button. It fades the whole window or only its texts, hides it for a moment
// (the player's gesture, a screenshot), hands each line to the plate and the text, shows the
// repeat button for voiced lines, and writes the instant save at the first line after a scene
// change.
#pragma once

#include <functional>
#include <string>

#include "interpreter/game_screen_services.h"
#include "tween/tween_host.h"

namespace Engine::UI {
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace Engine::UI

namespace ADV::Manager {

class ADVManager;
class MessageController;
class NameController;

class WindowManager final : public IWindowManager {
 public:
  struct Parts {
    Engine::UI::Node* window = nullptr;     // its CanvasGroup is the window group
    Engine::UI::Node* texts = nullptr;      // name plate and text without the frame; a CanvasGroup
    Engine::UI::Image* frameImage = nullptr;  // the window's background
    Engine::UI::Image* nameImage = nullptr;   // the name plate's background
    Engine::UI::Node* repeatButton = nullptr;  // may be null
  };
  // Told of every line handed to the window, for traces.
  using MessageListener = std::function<void(const std::string& name, const std::string& text)>;

  WindowManager(Parts parts, MessageController& message, NameController& name, Engine::FrameLoop& loop);
  ~WindowManager() override;
  // The interpreter whose skip state, log and saves the window follows.
  void Attach(ADVManager& manager) { manager_ = &manager; }
  void OnMessage(MessageListener listener) { onMessage_ = std::move(listener); }

  bool IsShowing() const override;
  bool IsOpaque() const override;
  void Show() override;
  void Hide(float seconds, Action next, bool temporary = false) override;
  void SetTextsAlpha(float alpha) override;
  void HideTexts(Action next) override;
  void ShowTexts() override;
  void RegisterRubyPair(const std::string& word, const std::string& kana) override;
  void SetMessage(const std::string& name, const std::string& text, bool isRead, bool isContinue,
                  bool isClickWait) override;
  std::string ShownName() const override;
  void ShowMessageTexts() override;
  bool IsTextComplete() const override;
  void FinishText() override;
  void MarkTextComplete() override;
  void ArmInstantSave() override { IsSaveInstantSaveData = true; }
  void EndContinuedText() override;

  void SetWindowTransparency(float value);
  void SetOutline(bool enabled);
  // The repeat button: the voices of the last line again, unless a voice is playing.
  void OnTapRepeatButton();

  // Write the instant save at the next line (armed by a scene change).
  bool IsSaveInstantSaveData = false;
  bool isTemporaryHidden = false;

 private:
  int Skip() const;
  float FadeSeconds(float seconds) const { return Skip() < 0 ? seconds : 0.0f; }
  float WindowAlpha() const;
  void WindowAlpha(float value);
  float TextsAlpha() const;
  void TextsAlpha(float value);
  void VisibleTextAlpha(float value);
  void FadeIn(const std::function<void(float)>& groupAlpha);
  void HideWholeWindow();
  void WriteInstantSave();

  Parts parts_;
  MessageController& message_;
  NameController& name_;
  ADV::Stage::TweenHost host_;
  Engine::UI::CanvasGroup* windowGroup_ = nullptr;
  Engine::UI::CanvasGroup* textsGroup_ = nullptr;
  ADVManager* manager_ = nullptr;
  MessageListener onMessage_;
};

}  // namespace ADV::Manager
