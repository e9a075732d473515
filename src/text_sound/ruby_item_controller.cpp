/*
 * Reveals a reading over its word. SetRuby resets and places the label, then starts two
 * subscriptions: a timer whose ticks build the next coloured text in builtText_, and a per-frame
 * one that copies it to the label. Both run while Revealing() holds, and the per-frame one
 * completes by writing the full reading. HideRuby runs a separate fade on the group alpha, and
 * StopAll disposes all three.
 */
#include "text_sound/ruby_item_controller.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/utf8.h"
#include "engine/rx/frame_sources.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "tween/transition.h"
#include "tween/tween_host.h"
#include "text_sound/color_tag_text.h"

namespace ADV::Manager {

namespace {

// Searches depth first: the node's own text wins, then the first one below it in child order. Null
// makes the constructor add one.
Engine::UI::Text* FindText(Engine::UI::Node& node) {
  if (auto* text = node.GetComponent<Engine::UI::Text>()) return text;
  for (int i = 0; i < node.ChildCount(); ++i) {
    if (auto* text = FindText(*node.GetChild(i))) return text;
  }
  return nullptr;
}

// Works in code points, so that counting and cutting the kana never splits a multi-byte character.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const Engine::Utf8::Decoded decoded = Engine::Utf8::Decode(text, pos);
    out.push_back(decoded.codePoint);
    pos += decoded.length;
  }
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  for (const char32_t cp : text) Engine::Utf8::Append(out, cp);
  return out;
}

}  // namespace
RubyItemController::RubyItemController(Engine::UI::Node& node, Context context)
    : Component(node), context_(std::move(context)), host_(std::make_unique<ADV::Stage::TweenHost>(*context_.loop)) {
  rubyText_ = FindText(node);
  if (rubyText_ == nullptr) rubyText_ = &node.AddComponent<Engine::UI::Text>();
  group_ = node.GetComponent<Engine::UI::CanvasGroup>();
  if (group_ == nullptr) group_ = &node.AddComponent<Engine::UI::CanvasGroup>();
}

RubyItemController::~RubyItemController() {
  // The node's other components may be gone already: end actions must not touch them.
  destroying_ = true;
  StopAll();
}

void RubyItemController::StopAll() {
  revealTimer_.Dispose();
  revealFrames_.Dispose();
  hideEvent_.Dispose();
}

float RubyItemController::Alpha() const { return group_->Alpha(); }

void RubyItemController::Place(Engine::Vector3 position) {
  Engine::UI::Node& node = GetNode();
  if (node.Parent() == nullptr) return;
  Engine::UI::RectPlacement placement = node.Transform().Placement();
  // With the offset zeroed, PivotInParent gives where the anchors alone put the pivot, and the
  // difference to the target is the offset to set. A pivot at (100, 50) and a target of (130, 40)
  // give (30, -10).
  placement.anchoredPosition = {};
  const Engine::Vector2 anchorPoint =
      Engine::UI::RectMath::PivotInParent(placement, node.Parent()->Transform().Rect());
  node.Transform().AnchoredPosition(Engine::Vector2{position.x, position.y} - anchorPoint);
}

void RubyItemController::SetRuby(const MessageController::RubyPair& rubyPair, Engine::Vector3 position,
                                 float interval, Engine::Color textColor) {
  StopAll();
  // This must follow StopAll: disposing a running fade runs its end action, which sets the alpha
  // to 0.
  group_->Alpha(1);
  Place(position);
  rubyPair_ = rubyPair;
  rubyText_->Color(textColor);
  rubyText_->Value("");
  kana_ = Decode(rubyPair.Kana);
  displayLength_ = 0;
  builtText_.clear();
  colorHex_ = ColorTagText::Hex(textColor, true);
  // An empty reading also ends here, since 0 < 0 fails in Revealing(), so the division by
  // kana_.size() below never meets zero.
  if (context_.skip() > 0 || !Revealing()) {
    ShowAllRubyText();
    return;
  }
  const auto wordLength = static_cast<double>(std::max<std::size_t>(1, Decode(rubyPair.Word).size()));
  // An interval of 1.2 with four kana over a two-character word ticks every 1.2 / 4 / 2 = 0.15
  // seconds.
  const double period = static_cast<double>(interval) / static_cast<double>(kana_.size()) / wordLength;
  revealTimer_ = Engine::Rx::Timer(*context_.loop, period, period)
                     .TakeWhile([this](std::int64_t) { return Revealing(); })
                     .Subscribe([this](std::int64_t) { RevealTick(); });
  revealFrames_ = Engine::Rx::EveryUpdate(*context_.loop)
                      .TakeWhile([this](double) { return Revealing(); })
                      .Subscribe([this](double) { rubyText_->Value(builtText_); }, [this] { ShowAllRubyText(); });
}

bool RubyItemController::Revealing() const {
  return !context_.isMessageFinished() && displayLength_ < static_cast<int>(kana_.size());
}

// The kana before the newest three in full, those three at rising transparency, and the rest
// invisible so that the label keeps its width.
void RubyItemController::RevealTick() {
  // With four kana and shown at 2, the first gets alpha 80, the second 20 and the last two 00. The
  // last tick runs at shown 3, so the fourth kana first appears when the completion writes the
  // plain reading.
  const int shown = displayLength_;
  const int count = static_cast<int>(kana_.size());
  std::string text = Encode(std::u32string_view(kana_).substr(0, static_cast<std::size_t>(std::max(0, shown - 3))));
  const char* const kAlphas[] = {"C0", "80", "20"};
  for (int step = 0; step < 3; ++step) {
    const int at = shown - 3 + step;
    if (at < 0 || at >= count) continue;
    ColorTagText::AppendColored(text, colorHex_ + kAlphas[step], Encode(std::u32string_view(&kana_[static_cast<std::size_t>(at)], 1)));
  }
  const std::size_t rest = static_cast<std::size_t>(std::min(shown, count));
  ColorTagText::AppendColored(text, colorHex_ + "00", Encode(std::u32string_view(kana_).substr(rest)));
  builtText_ = std::move(text);
  ++displayLength_;
}

void RubyItemController::ShowAllRubyText() { rubyText_->Value(rubyPair_.Kana); }

// The end action runs whether the tween completes, the message empties or the subscription is
// disposed, so the label ends invisible each way.
void RubyItemController::HideRuby(float duration) {
  hideEvent_.Dispose();
  hideEvent_ = Transition::Tween(*host_, duration, Transition::EaseType::SIGMOID)
                   .TakeWhile([this](float) { return !context_.isMessageEmpty(); })
                   .Finally([this] {
                     if (!destroying_) group_->Alpha(0);
                   })
                   .Subscribe([this](float value) { group_->Alpha(1 - value); });
}

}  // namespace ADV::Manager
