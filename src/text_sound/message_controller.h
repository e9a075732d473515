// The text of the message window: lines broken by the Japanese rules, a letter-by-letter
// reveal in which each letter fades in over four steps, colour tags, read text dimmed, ruby
// over registered words, the blinking click-wait mark, and continued text that grows one
// laid-out run across several messages. A message of normal length has every reveal step
// built before the reveal starts, so a tick only assigns a prepared string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/rx/subscription.h"
#include "text_sound/message_context.h"

namespace ADV::Stage {
class TweenHost;
}

namespace Engine::UI {
class Animator;
class CanvasGroup;
class Node;
class Screen;
class Text;
}  // namespace Engine::UI

namespace ADV::Manager {

class RubyItemController;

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
    // Lines not yet read, and lines the player has read before (when the setting dims them).
    Engine::Color textColor{0.54f, 0.54f, 0.54f, 1};
    Engine::Color readTextColor{0.3f, 0.3f, 0.3f, 1};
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
  // Whether the steps' strings were built ahead; a very long text keeps only their numbers and
  // builds each step's string at its tick (the strings of all steps would grow with n²).
  bool StepsPrepared() const { return stepsPrepared_; }
  // The string of step `index` of DisplayTexts(), prepared or built now.
  std::string StepText(int index) const;
  // What shows once the text is complete: the laid-out text, with any letter '<' kept from
  // forming a tag.
  const std::string& CompleteText() const { return completeText_; }

  // The steps of SetMessage, public for the window and for tests.
  // Strips the colour tag pairs, recording each tagged letter's colour; returns the plain text.
  std::string SetRichTextColors(const std::string& message);
  // "#RRGGBB" of letter `index` of the whole stripped text: its tag's, else the text's colour.
  std::string GetColorStringFromLetterIndex(int index) const;
  void MakeDisplayTextList(const std::string& message, Engine::Color textColor, bool continueText);
  void ShowTextInOrder(float interval, bool isClickWait);
  void ShowRubies(float interval);
  bool AddRubyText(RubyPair& rubyPair, float textInterval);
  // Where the ruby label of `word` goes, in the visible text's own coordinates (y up): centred
  // over the word, 7 units above its first letter. None until the reveal has reached the word,
  // and when the word or the letter after it is missing.
  std::optional<Engine::Vector3> GetWordPosition(const std::string& word);

  // Texts up to this many letters get every step's string built before the reveal starts.
  static constexpr int kMaxPreparedLetters = 500;
  static constexpr float kNextInterval = 0.49f;  // blink period of the click-wait mark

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

  void ShowText(const std::string& message, float interval, bool isAlreadyRead, bool continueText, bool clickWait,
                std::uint64_t generation);
  void PrepareSteps();
  void AppendRevealedLetter(std::string& out, int letter) const;
  std::string StepSuffix(int step) const;
  std::string ColoredRange(int begin, int end) const;
  std::string_view Letter(int index) const;
  void RevealTick(float interval, bool isClickWait);
  void FinishReveal(float interval, bool isClickWait);
  void ShowClickWait();
  void BlinkTick();
  bool WordReached(int letter) const;
  struct WordSpan {
    Engine::Vector2 topLeft;
    Engine::Vector2 right;
  };
  std::optional<WordSpan> FindWordSpan(int first, int after) const;
  Engine::UI::Node& MakeRubyLabel(Engine::UI::Node& parent) const;
  void DestroyRubyLabels();
  std::vector<RubyItemController*> RubyLabels() const;
  void SetVisible(std::string text);
  void SetRunning(bool running);
  void RewriteLastLog();

  std::unique_ptr<ADV::Stage::TweenHost> host_;
  std::shared_ptr<bool> alive_;  // read by the ruby labels, which may outlive this controller
  std::uint64_t generation_ = 0;  // counts SetMessage calls: a superseded text is not shown
  std::string plainText_;         // the whole stripped text (what allText holds)
  std::vector<std::size_t> letterOffsets_;  // of plainText_'s code points
  int revealOffset_ = 0;          // letters of plainText_ before formatedText_ (a continued run)
  std::string keptPrefix_;        // what a continued text starts from
  std::string textColorHex_;
  std::string completeText_;
  bool stepsPrepared_ = true;
  bool hiding_ = false;
};

}  // namespace ADV::Manager
