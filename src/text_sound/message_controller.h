// The text of the message window: lines broken by the Japanese rules, a letter-by-letter
// reveal in which each letter fades in over four steps, colour tags, read text dimmed, ruby
// over registered words, the blinking click-wait mark, and continued text that grows one
// laid-out run across several messages. Every reveal step is built before the reveal starts;
// a tick only assigns a prepared string.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/rx/subscription.h"
#include "text_sound/message_context.h"

namespace Engine::UI {
class Animator;
class CanvasGroup;
class Node;
class Screen;
class Text;
}  // namespace Engine::UI

namespace ADV::Manager {

class MessageController {
 public:
  struct RubyPair {
    std::string Word;
    std::string Kana;
    bool IsShow = false;
  };
  struct DisplayText {
    std::string Text;  // the whole element content of one step, with colour tags
    int Num = 0;       // the step number before any thinning
  };
  // The screen objects the controller works on, found by the window's layout.
  struct Parts {
    Engine::UI::Node* node = nullptr;     // the text object; its CanvasGroup is the group alpha
    Engine::UI::Text* uiText = nullptr;   // the visible text; ruby labels become its children
    Engine::UI::Text* allText = nullptr;  // hidden, same box: where the letters lie
    Engine::UI::Animator* clickWaitAnimator = nullptr;  // optional, bool parameter "Running"
    Engine::UI::Screen* screen = nullptr;               // owns the ruby template
    std::string rubyTemplate = "Ruby";
  };

  MessageController(Parts parts, MessageContext context);
  ~MessageController();
  MessageController(const MessageController&) = delete;
  MessageController& operator=(const MessageController&) = delete;

  void SetMessage(const std::string& message, bool isAlreadyRead, bool continueText, bool clickWait);
  // A reading for `word` in the next message only.
  void RegisterRubyPair(const std::string& word, const std::string& kana);
  // A tap: complete the reveal at the next tick. True when the text was already complete.
  bool Skip();
  void Show(std::function<void()> onNext);
  void Hide();
  void ResetText();

  float Alpha() const { return alpha_; }
  void Alpha(float value);
  bool IsActive() const;
  void SetActive(bool active);
  Engine::UI::Text& VisibleText() const { return *parts_.uiText; }

  // Set by the end of a reveal, by ResetText and by a program tap; ends a running reveal.
  bool IsFinish = true;
  // The message on screen continues into the next one. The scene command clears it.
  bool AfterContinueText = false;

  // What the reveal works from, for the window and for tests.
  const std::vector<DisplayText>& DisplayTexts() const { return displayTextList_; }
  const std::string& OriginalText() const { return originalText_; }
  const std::string& FormatedText() const { return formatedText_; }
  int DisplayItemNum() const { return displayItemNum_; }
  const std::vector<RubyPair>& RubyList() const { return rubyList_; }
  bool IsShowClickWait() const { return isShowClickWait_; }

 private:
  Parts parts_;
  MessageContext context_;
  Engine::UI::CanvasGroup* group_ = nullptr;
  std::vector<RubyPair> nextRubyList_;
  std::vector<RubyPair> rubyList_;
  std::map<int, std::string> otherColorLetters_;
  std::vector<DisplayText> displayTextList_;
  std::string originalText_;
  std::string formatedText_;
  int displayItemNum_ = 0;
  bool isSkip_ = false;
  bool isShowClickWait_ = false;
  float alpha_ = 1;
  Engine::Rx::Subscription showEvent_;
  Engine::Rx::Subscription clickWaitEvent_;
  Engine::Rx::Subscription showTextEvent_;
};

}  // namespace ADV::Manager
