// The reveal half of MessageController: the steps' strings, the timed reveal with its
// thinning, the click-wait mark, and the ruby labels placed over the letters as they appear.
#include <algorithm>
#include <cmath>

#include "engine/rx/frame_sources.h"
#include "engine/ui/animator.h"
#include "engine/ui/node.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "text_sound/color_tag_text.h"
#include "text_sound/message_controller.h"
#include "text_sound/ruby_item_controller.h"

namespace ADV::Manager {

namespace {

// Intervals below this show the whole text at once; exactly this value still runs the timer.
constexpr float kInstantInterval = 0.002f;
constexpr float kFrameInterval = 0.016f;
constexpr int kFadingLetters = 3;
// Hex alpha digits put after a "#RRGGBB" colour, the letter next to the shown ones first: C0 is
// 192 of 255, about 75%, 80 about 50% and 20 about 13%.
constexpr const char* kFadingAlphas[kFadingLetters] = {"C0", "80", "20"};
constexpr const char* kClickWaitMark = "\u25BC";
constexpr float kRubyGap = 7.0f;

}  // namespace

// The extra last offset gives the last letter its end. With offsets 0, 1, 4, 5, letter 1 is the
// three bytes from 1 up to 4. The view points into plainText_ and is void once that string
// changes.
std::string_view MessageController::Letter(int index) const {
  const std::size_t begin = letterOffsets_[static_cast<std::size_t>(index)];
  return std::string_view(plainText_).substr(begin, letterOffsets_[static_cast<std::size_t>(index) + 1] - begin);
}

// Letter `letter` of the revealed part, fully shown: in its tag's colour, else bare.
void MessageController::AppendRevealedLetter(std::string& out, int letter) const {
  // Steps count letters from the start of the revealed part, while the tag colours are keyed by
  // the position in the whole text.
  const int index = revealOffset_ + letter;
  if (const auto found = otherColorLetters_.find(index); found != otherColorLetters_.end()) {
    ColorTagText::AppendColored(out, found->second, Letter(index));
  } else {
    ColorTagText::AppendBare(out, textColorHex_, Letter(index));
  }
}

// What follows the fully shown letters in step `step` (-4 .. n-1): the next three letters
// fading in, then the rest invisible so that the layout stays put.
std::string MessageController::StepSuffix(int step) const {
  const int count = static_cast<int>(letterOffsets_.size()) - 1 - revealOffset_;
  const auto colorOf = [this](int letter) {
    const auto found = otherColorLetters_.find(revealOffset_ + letter);
    return found != otherColorLetters_.end() ? found->second : textColorHex_;
  };
  std::string out;
  for (int fading = 0; fading < kFadingLetters; ++fading) {
    const int letter = step + 1 + fading;
    // Letters before the start or past the end are left out. Step -4 asks for letters -3 to -1 and
    // fades none; step -3 gives letter 0 alpha 20, -2 gives 80, -1 gives C0, and at step 0 it
    // stands fully shown in the prefix.
    if (letter < 0 || letter >= count) continue;
    ColorTagText::AppendColored(out, colorOf(letter) + kFadingAlphas[fading], Letter(revealOffset_ + letter));
  }
  // The first letter after the fading three. At step 2 letters 3, 4 and 5 fade and the rest begins
  // at 6; at step -4 it begins at 0, so the whole part is invisible.
  const int restStart = step + kFadingLetters + 1;
  const std::size_t from =
      restStart < count ? letterOffsets_[static_cast<std::size_t>(revealOffset_ + restStart)] : plainText_.size();
  // One tag covers the whole rest. At alpha 00 the differing colours of its letters do not show,
  // so the colour of its first letter serves for all.
  ColorTagText::AppendColored(out, colorOf(restStart) + "00", std::string_view(plainText_).substr(from));
  return out;
}

// Letters [begin, end) of the whole text fully shown, a tag around each coloured stretch.
std::string MessageController::ColoredRange(int begin, int end) const {
  std::string out;
  for (int letter = begin; letter < end;) {
    const auto found = otherColorLetters_.find(letter);
    if (found == otherColorLetters_.end()) {
      ColorTagText::AppendBare(out, textColorHex_, Letter(letter++));
      continue;
    }
    int stretchEnd = letter + 1;
    // Neighbours of the same colour share a tag: letters 2 to 4 in red and 5 in blue give two
    // tags, not four.
    while (stretchEnd < end) {
      const auto next = otherColorLetters_.find(stretchEnd);
      if (next == otherColorLetters_.end() || next->second != found->second) break;
      ++stretchEnd;
    }
    const std::size_t from = letterOffsets_[static_cast<std::size_t>(letter)];
    ColorTagText::AppendColored(out, found->second,
                                std::string_view(plainText_).substr(from, letterOffsets_[static_cast<std::size_t>(stretchEnd)] - from));
    letter = stretchEnd;
  }
  return out;
}

void MessageController::PrepareSteps() {
  const int count = static_cast<int>(letterOffsets_.size()) - 1 - revealOffset_;
  displayTextList_.clear();
  // Four steps more than letters: the empty start and the three in which the first letter fades
  // in. Five letters make nine steps, numbered 0 to 8, and in number 8 the last letter is fully
  // shown.
  displayTextList_.reserve(static_cast<std::size_t>(count) + 4);
  stepsPrepared_ = count <= kMaxPreparedLetters;
  std::string prefix = keptPrefix_;
  for (int step = -4; step < count; ++step) {
    DisplayText text;
    text.Num = step + 4;
    if (stepsPrepared_) {
      // The prefix grows by one letter per step and is carried over, so the shown part is not
      // built anew for each string.
      if (step >= 0) AppendRevealedLetter(prefix, step);
      text.Text = prefix + StepSuffix(step);
    }
    displayTextList_.push_back(std::move(text));
  }
}

std::string MessageController::StepText(int index) const {
  const DisplayText& step = displayTextList_[static_cast<std::size_t>(index)];
  if (stepsPrepared_) return step.Text;
  std::string text = keptPrefix_;
  // Num keeps its value when steps are left out, so the right letters are found from it and not
  // from the index. Below 4 no letter is fully shown and the loop does not run.
  for (int letter = 0; letter <= step.Num - 4; ++letter) AppendRevealedLetter(text, letter);
  return text + StepSuffix(step.Num - 4);
}

void MessageController::ShowTextInOrder(float interval, bool isClickWait) {
  showTextEvent_.Dispose();
  // The mark of the text before goes as this reveal starts; a continued run keeps its letters.
  clickWaitEvent_.Dispose();
  if (isShowClickWait_) {
    isShowClickWait_ = false;
    // Step 0 is the kept text with the new part invisible, so writing it drops the mark and leaves
    // the shown letters in place.
    if (revealOffset_ > 0 && !displayTextList_.empty()) SetVisible(StepText(0));
  }
  // This test also guards the loop below, which would not end for an interval of zero.
  if (interval < kInstantInterval) {
    FinishReveal(interval, isClickWait);
    return;
  }
  // Faster than a frame cannot be shown: a longer period, and steps left out instead.
  int doublings = 0;
  // An interval of 0.005 becomes 0.01 and then 0.02: two doublings, so every second step is kept.
  // With 0.01 a single doubling reaches 0.02 and all steps stay.
  while (interval < kFrameInterval) {
    interval *= 2;
    ++doublings;
  }
  if (doublings >= 1) {
    std::vector<DisplayText> kept;
    // The first step is kept in any case; the last may drop out, which does no harm because the
    // end of the reveal writes completeText_.
    for (std::size_t i = 0; i < displayTextList_.size(); i += static_cast<std::size_t>(doublings)) {
      kept.push_back(std::move(displayTextList_[i]));
    }
    displayTextList_ = std::move(kept);
  }
  showTextEvent_ = Engine::Rx::Timer(*context_.loop, interval, interval)
                       .TakeWhile([this, interval](std::int64_t) {
                         // When this turns false the timer completes and FinishReveal runs. That
                         // is how a tap, the player's skipping or IsFinish set from outside takes
                         // effect, at the next tick rather than at once.
                         return !IsFinish && !isSkip_ && context_.skip() < 0 && interval >= kInstantInterval;
                       })
                       .Subscribe([this, interval, isClickWait](std::int64_t) { RevealTick(interval, isClickWait); },
                                  [this, interval, isClickWait] { FinishReveal(interval, isClickWait); });
}

void MessageController::RevealTick(float interval, bool isClickWait) {
  // The first tick moves on to index 1. Step 0 adds no visible letter, so passing over it loses
  // nothing.
  ++displayItemNum_;
  if (displayItemNum_ >= static_cast<int>(displayTextList_.size())) {
    IsFinish = true;
    if (isClickWait) {
      ShowClickWait();
    } else {
      SetVisible(completeText_);
    }
    // Disposing does not count as completion, so FinishReveal does not run after a reveal that
    // ended by itself.
    showTextEvent_.Dispose();
  } else if (displayItemNum_ > 0) {
    SetVisible(StepText(displayItemNum_));
  }
  ShowRubies(interval);
  if (displayItemNum_ == static_cast<int>(letterOffsets_.size()) - 1 - revealOffset_) {
    for (RubyItemController* ruby : RubyLabels()) ruby->ShowAllRubyText();
  }
}

void MessageController::FinishReveal(float interval, bool isClickWait) {
  displayItemNum_ = static_cast<int>(displayTextList_.size()) - 1;
  // Set before ShowRubies, since WordReached then accepts any word, including those the shortened
  // reveal had not come to.
  IsFinish = true;
  if (isClickWait) {
    ShowClickWait();
  } else {
    SetVisible(completeText_);
    isShowClickWait_ = false;
  }
  ShowRubies(interval);
}

void MessageController::ShowClickWait() {
  // With an animator the mark is a separate object, so the text gets no mark character and no
  // blink timer starts.
  if (parts_.clickWaitAnimator != nullptr) {
    SetVisible(completeText_);
    SetRunning(true);
    return;
  }
  clickWaitEvent_.Dispose();
  if (context_.autoMode()) {
    SetVisible(completeText_);
  } else {
    isShowClickWait_ = true;
    SetVisible(completeText_ + kClickWaitMark);
  }
  // Started in auto mode too, so that a change of mode is picked up by the next BlinkTick. It ends
  // when the object is switched off or a new message clears IsFinish.
  clickWaitEvent_ = Engine::Rx::Timer(*context_.loop, kNextInterval, kNextInterval)
                        .TakeWhile([this](std::int64_t) { return IsActive() && IsFinish; })
                        .Subscribe([this](std::int64_t) { BlinkTick(); });
}

void MessageController::BlinkTick() {
  if (parts_.clickWaitAnimator == nullptr && !context_.autoMode()) {
    isShowClickWait_ = !isShowClickWait_;
    SetVisible(isShowClickWait_ ? completeText_ + kClickWaitMark : completeText_);
    return;
  }
  // Auto mode was turned on while the mark was blinking, so the mark goes. completeText_ itself
  // does not contain the mark.
  SetVisible(completeText_);
  isShowClickWait_ = false;
}

void MessageController::ShowRubies(float interval) {
  // Called at each reveal tick and at the end. The stored result stops a second label for the same
  // pair, while a pair not yet placed is tried again next time.
  for (RubyPair& pair : rubyList_) pair.IsShow = AddRubyText(pair, interval);
}

bool MessageController::AddRubyText(RubyPair& rubyPair, float textInterval) {
  if (rubyPair.IsShow) return true;
  const std::optional<Engine::Vector3> position = GetWordPosition(rubyPair.Word);
  if (!position) return false;
  Engine::UI::Node& textNode = parts_.uiText->GetNode();
  Engine::UI::Node* label =
      parts_.screen != nullptr ? parts_.screen->Instantiate(parts_.rubyTemplate, textNode) : nullptr;
  if (label == nullptr) label = &MakeRubyLabel(textNode);
  auto* ruby = label->GetComponent<RubyItemController>();
  // A template may bring its own component, which is then used as it is; the context below is
  // given only to one added here.
  if (ruby == nullptr) {
    RubyItemController::Context context;
    context.loop = context_.loop;
    context.skip = context_.skip;
    // A label can outlive the controller. The flag is tested first, so once the controller is gone
    // the message counts as finished and empty, and no member is read.
    context.isMessageFinished = [this, alive = std::weak_ptr<bool>(alive_)] {
      return alive.expired() || !*alive.lock() || IsFinish;
    };
    context.isMessageEmpty = [this, alive = std::weak_ptr<bool>(alive_)] {
      return alive.expired() || !*alive.lock() || parts_.uiText->Value().empty();
    };
    ruby = &label->AddComponent<RubyItemController>(std::move(context));
  }
  ruby->SetRuby(rubyPair, *position, textInterval, parts_.uiText->Color());
  return true;
}

// A label for a layout without a ruby template: half the text's size, its bottom centre on
// the position.
Engine::UI::Node& MessageController::MakeRubyLabel(Engine::UI::Node& parent) const {
  Engine::UI::Node& label = parent.CreateChild("Ruby");
  Engine::UI::RectPlacement placement;
  // With the bottom centre as pivot, a reading of any length stays centred over its word. At a
  // font size of 30 the label has size 15 and is 600 wide.
  placement.pivot = {0.5f, 0.0f};
  const float size = parts_.uiText->FontSize() * 0.5f;
  placement.sizeDelta = {size * 40, Engine::UI::TextLayout::LineHeight(size, 1)};
  label.Transform().Placement(placement);
  Engine::UI::Text& text = label.AddComponent<Engine::UI::Text>();
  text.FontSize(size);
  text.Alignment(Engine::UI::TextAnchor::LowerCenter);
  return label;
}

bool MessageController::WordReached(int letter) const {
  if (IsFinish || displayTextList_.empty()) return IsFinish;
  const int index = std::clamp(displayItemNum_, 0, static_cast<int>(displayTextList_.size()) - 1);
  // Num is also the first letter still invisible at that step. A word at letter 10 is reached at
  // Num 10, when letter 6 is fully shown and 7 to 9 are fading, one step before it begins to fade
  // in. Num, not the list index, is compared because steps may have been left out.
  return displayTextList_[static_cast<std::size_t>(index)].Num + revealOffset_ >= letter;
}

std::optional<Engine::Vector3> MessageController::GetWordPosition(const std::string& word) {
  if (word.empty() || parts_.allText == nullptr) return std::nullopt;
  // Finds the first occurrence in the whole run, so a word that appears twice gets its label over
  // the first one.
  const std::size_t byte = plainText_.find(word);
  if (byte == std::string::npos) return std::nullopt;
  // Turns byte positions into letter numbers by binary search in the ascending offsets. With
  // offsets 0, 3, 6, 9, a three-byte word at byte 3 gives first 1 and after 2.
  const auto first = static_cast<int>(std::lower_bound(letterOffsets_.begin(), letterOffsets_.end(), byte) -
                                      letterOffsets_.begin());
  const auto after = static_cast<int>(std::lower_bound(letterOffsets_.begin(), letterOffsets_.end(), byte + word.size()) -
                                      letterOffsets_.begin());
  const int letters = static_cast<int>(letterOffsets_.size()) - 1;
  if (!WordReached(first) || after >= letters) return std::nullopt;
  const std::optional<WordSpan> span = FindWordSpan(first, after);
  if (!span) return std::nullopt;
  // The letters are measured in the hidden text but the label is a child of the visible one, so
  // points go through stage coordinates. Where the visible transform cannot be inverted, the stage
  // point is used as it is.
  const Engine::UI::Affine2 toStage = parts_.allText->GetNode().Transform().LocalToStage();
  const auto inVisible = [&](Engine::Vector2 point) {
    return parts_.uiText->GetNode().Transform().StageToLocal(toStage.Apply(point)).value_or(point);
  };
  const Engine::Vector2 topLeft = inVisible(span->topLeft);
  const Engine::Vector2 right = inVisible(span->right);
  // Rounded to whole units: edges at 40 and 100 with a top of 24.3 give x 70 and y 31.
  return Engine::Vector3{std::nearbyint((topLeft.x + right.x) / 2), std::nearbyint(topLeft.y + kRubyGap), 0};
}

// The top left of the word's first drawn letter and the left edge of the letter after it, in
// allText's coordinates. Where that letter draws nothing (a space, a line break) or begins the
// next line, the word's own right edge stands in, so a word at a line's end is still centred.
std::optional<MessageController::WordSpan> MessageController::FindWordSpan(int first, int after) const {
  const std::vector<Engine::UI::PlacedGlyph>& glyphs = parts_.allText->LaidOut().glyphs;
  const Engine::UI::PlacedGlyph* head = nullptr;
  const Engine::UI::PlacedGlyph* tail = nullptr;
  const Engine::UI::PlacedGlyph* next = nullptr;
  for (const Engine::UI::PlacedGlyph& glyph : glyphs) {
    if (glyph.index >= first && glyph.index < after) {
      if (head == nullptr) head = &glyph;
      tail = &glyph;
    } else if (glyph.index == after) {
      next = &glyph;
    }
  }
  // No letter of the word was drawn, so there is nothing to place a label over.
  if (head == nullptr) return std::nullopt;
  WordSpan span{{head->box.min.x, head->box.Max().y}, {tail->box.Max().x, tail->box.min.y}};
  const float lineHeight = Engine::UI::TextLayout::LineHeight(parts_.allText->FontSize(), parts_.allText->LineSpacing());
  const auto middle = [](const Engine::UI::PlacedGlyph& glyph) { return glyph.box.min.y + glyph.box.size.y / 2; };
  // Vertical middles less than half a line apart mean the same line. At a line height of 40 a
  // difference of 3 passes, while a letter one line down differs by about 40 and the word's own
  // edge stays.
  if (next != nullptr && std::abs(middle(*next) - middle(*tail)) < lineHeight / 2) {
    span.right = {next->box.min.x, next->box.min.y};
  }
  return span;
}

}  // namespace ADV::Manager
