/*
 * Carries one message at a time from the interpreter to the visible text. SetMessage fades out the
 * text on screen, or brings an inactive text object in through Show. The end of that fade calls
 * ShowText, which swaps in the rubies, has MakeDisplayTextList lay out and cut the text, and
 * starts the timed reveal with ShowTextInOrder. Fades of the object and of the old text share
 * showEvent_, so a new one replaces the one before. IsFinish, isSkip_ and AfterContinueText steer
 * the running fades and timers, which read them as they go.
 */
#include "text_sound/message_controller.h"

#include <cassert>

#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/line_breaking_text.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "tween/transition.h"
#include "tween/tween_host.h"
#include "text_sound/color_tag_text.h"
#include "text_sound/ruby_item_controller.h"

namespace ADV::Manager {

namespace {

constexpr float kFadeOutSeconds = 0.15f;
constexpr float kShowHideSeconds = 0.2f;
// At or below this interval SetMessage cuts the fade of the old text short.
constexpr float kInstantInterval = 0.002f;

}  // namespace

MessageController::MessageController(Parts parts, MessageContext context)
    : parts_(parts), context_(std::move(context)), alive_(std::make_shared<bool>(true)) {
  assert(context_.loop != nullptr);
  host_ = std::make_unique<ADV::Stage::TweenHost>(*context_.loop);
  if (parts_.node != nullptr) {
    group_ = parts_.node->GetComponent<Engine::UI::CanvasGroup>();
    if (group_ == nullptr) group_ = &parts_.node->AddComponent<Engine::UI::CanvasGroup>();
    group_->Alpha(alpha_);
  }
  // The hidden copy measures letters one for one, so it must not read anything as a tag.
  if (parts_.allText != nullptr) parts_.allText->RichText(false);
}

// The flag turns false before the disposals: a Finally callback also runs when its fade is
// disposed, and would otherwise start a text or switch the node off in the middle of destruction.
// Ruby labels that live on read the same flag.
MessageController::~MessageController() {
  *alive_ = false;
  showEvent_.Dispose();
  clickWaitEvent_.Dispose();
  showTextEvent_.Dispose();
  host_->Destroy();
}

void MessageController::Alpha(float value) {
  alpha_ = value;
  if (group_ != nullptr) group_->Alpha(value);
}

bool MessageController::IsActive() const { return parts_.node != nullptr && parts_.node->ActiveSelf(); }

void MessageController::SetActive(bool active) {
  if (parts_.node != nullptr) parts_.node->SetActive(active);
}

void MessageController::SetVisible(std::string text) { parts_.uiText->Value(std::move(text)); }

void MessageController::SetRunning(bool running) {
  if (parts_.clickWaitAnimator != nullptr) parts_.clickWaitAnimator->SetBool("Running", running);
}

void MessageController::SetMessage(const std::string& message, bool isAlreadyRead, bool continueText,
                                   bool clickWait) {
  if (parts_.uiText == nullptr || parts_.node == nullptr) return;
  const float interval = context_.textShowInterval();
  // Counted up before any fade is disposed below. Disposing one runs its Finally, which calls the
  // older ShowText; the older number makes that call return without effect.
  const std::uint64_t generation = ++generation_;
  // The previous reveal must not go on ticking into this message's steps.
  showTextEvent_.Dispose();
  // A hide still fading ends here, so this message shows the object again instead of
  // being written into a text that is about to switch off.
  if (hiding_) showEvent_.Dispose();
  const auto showText = [this, message, interval, isAlreadyRead, continueText, clickWait, generation] {
    ShowText(message, interval, isAlreadyRead, continueText, clickWait, generation);
  };
  if (IsActive()) {
    // Both flags are cleared before the fade starts, because its TakeWhile reads them. A tap
    // during the fade then sets isSkip_ again and ends it early.
    isSkip_ = false;
    IsFinish = false;
    const bool normalPlay = context_.skip() < 0;
    for (RubyItemController* ruby : RubyLabels()) ruby->HideRuby(normalPlay ? interval : 0.0f);
    showEvent_.Dispose();
    showEvent_ = Transition::Tween(*host_, normalPlay ? kFadeOutSeconds : 0.0f, Transition::EaseType::SIGMOID)
                     .TakeWhile([this, interval](float) {
                       // Ending early still runs Finally, so the message is shown in any case. For
                       // a continued run the test fails before the first value reaches the colour,
                       // and the letters already on screen do not fade.
                       return !(IsFinish || isSkip_ || AfterContinueText || interval <= kInstantInterval);
                     })
                     .Finally([this, alive = std::weak_ptr<bool>(alive_), showText] {
                       if (alive.expired() || !*alive.lock()) return;
                       showEvent_ = {};
                       showText();
                     })
                     .Subscribe([this](float value) { parts_.uiText->Color(parts_.uiText->Color().WithAlpha(1 - value)); });
    return;
  }
  // The text stays transparent while the object fades in; MakeDisplayTextList gives it its colour
  // back.
  parts_.uiText->Color(parts_.uiText->Color().WithAlpha(0));
  isSkip_ = false;
  IsFinish = false;
  Show(showText);
}

void MessageController::ShowText(const std::string& message, float interval, bool isAlreadyRead, bool continueText,
                                 bool clickWait, std::uint64_t generation) {
  // A newer SetMessage has taken over; its own rubies and text follow.
  if (generation != generation_) return;
  DestroyRubyLabels();
  // The list is taken here, after the fade, and not when SetMessage is called. A moved-from vector
  // has no specified content, hence the clear that follows.
  rubyList_ = std::move(nextRubyList_);
  nextRubyList_.clear();
  clickWaitEvent_.Dispose();
  const Engine::Color color =
      isAlreadyRead && context_.alreadyReadTextColor() ? parts_.readTextColor : parts_.textColor;
  // Saved first, because MakeDisplayTextList overwrites AfterContinueText with the flag of the new
  // message.
  const bool wasContinued = AfterContinueText;
  MakeDisplayTextList(message, color, continueText);
  if (wasContinued) RewriteLastLog();
  // A tap came during the fade. This must follow MakeDisplayTextList, which sets the step number
  // back to 0.
  if (isSkip_) displayItemNum_ = static_cast<int>(displayTextList_.size()) - 1;
  SetRunning(false);
  ShowTextInOrder(interval, clickWait);
}

void MessageController::RegisterRubyPair(const std::string& word, const std::string& kana) {
  nextRubyList_.push_back(RubyPair{word, kana, false});
}

// Only raises a flag. The fade and the reveal timer test it in their TakeWhile, and their
// completion does the rest.
bool MessageController::Skip() {
  isSkip_ = true;
  return IsFinish;
}

void MessageController::Show(std::function<void()> onNext) {
  const int skip = context_.skip();
  // In silent fast-forward onNext is not called either, so a message sent to an inactive object is
  // not laid out.
  if (skip == 0 || parts_.node == nullptr) return;
  if (parts_.uiText != nullptr) SetVisible("");
  SetActive(true);
  SetRunning(false);
  if (skip > 0) {
    Alpha(1);
    if (onNext) onNext();
    return;
  }
  showEvent_.Dispose();
  hiding_ = false;
  Alpha(0);  // the fade's first value comes with the next frame; nothing shows before it
  // onNext waits for the end of the fade, so the reveal starts on a fully opaque object. Alpha(1)
  // settles the value even where the fade was cut short.
  showEvent_ = Transition::Tween(*host_, kShowHideSeconds, Transition::EaseType::SIGMOID)
                   .Finally([this, alive = std::weak_ptr<bool>(alive_), onNext = std::move(onNext)] {
                     if (alive.expired() || !*alive.lock()) return;
                     showEvent_ = {};
                     Alpha(1);
                     if (onNext) onNext();
                   })
                   .Subscribe([this](float value) { Alpha(value); });
}

void MessageController::Hide() {
  if (context_.skip() > 0) {
    Alpha(0);
    SetActive(false);
    return;
  }
  showEvent_.Dispose();
  // Set after the Dispose: the Finally of an earlier hide clears this flag.
  hiding_ = true;
  showEvent_ = Transition::Tween(*host_, kShowHideSeconds, Transition::EaseType::SIGMOID)
                   .Finally([this, alive = std::weak_ptr<bool>(alive_)] {
                     if (alive.expired() || !*alive.lock()) return;
                     hiding_ = false;
                     showEvent_ = {};
                     SetActive(false);
                     Alpha(0);
                   })
                   .Subscribe([this](float value) { Alpha(1 - value); });
}

void MessageController::ResetText() {
  IsFinish = true;
  formatedText_.clear();
  if (parts_.uiText != nullptr) SetVisible("");
  // IsFinish is true here, so the blink timer's own condition would let it go on, and its next
  // tick would write completeText_ back into the emptied text.
  clickWaitEvent_.Dispose();
  isShowClickWait_ = false;
  SetRunning(false);
}

// merge keeps an entry that is already there, so colours left from another text would win over the
// new ones. MakeDisplayTextList therefore clears the map before calling this.
std::string MessageController::SetRichTextColors(const std::string& message) {
  ColorTagText::Stripped stripped = ColorTagText::Strip(message);
  otherColorLetters_.merge(stripped.colors);
  return std::move(stripped.text);
}

std::string MessageController::GetColorStringFromLetterIndex(int index) const {
  if (const auto found = otherColorLetters_.find(index); found != otherColorLetters_.end()) return found->second;
  return ColorTagText::Hex(parts_.uiText != nullptr ? parts_.uiText->Color() : Engine::Color{});
}

// The whole text of the message (or of the continued run) laid out, stripped, and cut into
// the part already shown and the part to reveal.
void MessageController::MakeDisplayTextList(const std::string& message, Engine::Color textColor, bool continueText) {
  otherColorLetters_.clear();
  // Read before letterOffsets_ is rebuilt. The offsets hold one entry more than there are letters,
  // the end of the text, so 11 offsets mean 10 letters shown.
  const int shownBefore = AfterContinueText ? static_cast<int>(letterOffsets_.size()) - 1 : 0;
  // originalText_ still has its colour tags, so the earlier part of a run is stripped and coloured
  // again together with the new part.
  const std::string whole = AfterContinueText ? originalText_ + message : message;
  originalText_ = Engine::UI::LineBreakingText::CutToHeight(
      *parts_.uiText, Engine::UI::LineBreakingText::Break(*parts_.uiText, whole));
  plainText_ = SetRichTextColors(originalText_);
  letterOffsets_ = ColorTagText::LetterOffsets(plainText_);
  const int letters = static_cast<int>(letterOffsets_.size()) - 1;
  // The new layout may cut the run below what was shown: with 10 letters shown and 8 left, the
  // offset becomes 8 and nothing remains to reveal.
  revealOffset_ = std::clamp(shownBefore, 0, letters);
  formatedText_ = plainText_.substr(letterOffsets_[static_cast<std::size_t>(revealOffset_)]);
  displayItemNum_ = 0;
  if (revealOffset_ == 0) SetVisible("");
  if (parts_.allText != nullptr) parts_.allText->Value(plainText_);
  parts_.uiText->Color(textColor);
  textColorHex_ = ColorTagText::Hex(textColor);
  AfterContinueText = continueText;
  // ColoredRange reads the offsets, the tag colours and textColorHex_, so all three must be set by
  // now. PrepareSteps in turn starts from keptPrefix_.
  keptPrefix_ = ColoredRange(0, revealOffset_);
  completeText_ =
      plainText_.find('<') == std::string::npos ? originalText_ : ColoredRange(0, letters);
  PrepareSteps();
}

// The log holds the run as one line: the line breaks the layout put in go, with the
// ideographic space that indents a new paragraph after one.
void MessageController::RewriteLastLog() {
  const LogItemPtr item = context_.lastLogItem();
  if (!item) return;
  std::string text = originalText_;
  // The pairs go before the single breaks. With the breaks removed first, an indent could no
  // longer be told from an ideographic space of the message itself.
  for (std::size_t at = text.find("\n\u3000"); at != std::string::npos; at = text.find("\n\u3000", at)) {
    text.erase(at, std::string_view("\n\u3000").size());
  }
  std::erase(text, '\n');
  item->Text = std::move(text);
}

std::vector<RubyItemController*> MessageController::RubyLabels() const {
  std::vector<RubyItemController*> labels;
  Engine::UI::Node& textNode = parts_.uiText->GetNode();
  for (int i = 0; i < textNode.ChildCount(); ++i) {
    if (auto* ruby = textNode.GetChild(i)->GetComponent<RubyItemController>()) labels.push_back(ruby);
  }
  return labels;
}

void MessageController::DestroyRubyLabels() {
  // A destroyed node lives on until the canvas lets it go; its label must not tick meanwhile.
  for (RubyItemController* ruby : RubyLabels()) ruby->Stop();
  // Takes away all children, not just ruby labels. The loop ends only because Destroy lowers
  // ChildCount at once.
  Engine::UI::Node& textNode = parts_.uiText->GetNode();
  while (textNode.ChildCount() > 0) textNode.GetChild(textNode.ChildCount() - 1)->Destroy();
}

}  // namespace ADV::Manager
