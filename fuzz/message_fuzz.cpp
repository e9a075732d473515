// Feeds arbitrary bytes as a message line to what the window makes of it: the message markup
// (`\n`, `<c…>` colours), the colour tag pairs the reveal takes apart, the Japanese line
// breaking and the cut at the window's height, then the letter-by-letter reveal with ruby
// over registered words, driven frame by frame on a text object as the window lays it out.
//
// The input is two bytes of options, the first for the reveal (read before, continued text,
// click wait, a second message continuing the first, the speed, skip and auto), the second for
// the line breaking (font size and width), then pieces split at zero bytes: the message, the
// continuing message when asked for, then pairs of a word and its reading; malformed UTF-8 in
// them becomes U+FFFD first, as the script reader makes it.
//
// Besides memory errors it traps when a guarantee breaks: breaking only adds line breaks, and
// a broken text lays out in the lines it was broken into; a cut text has at most the lines
// asked for; every step of the reveal holds every letter of the text (those not yet revealed
// are invisible, so the layout stays put), the complete text shows exactly the letters, and
// the click-wait mark is said to show only while it does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/loop/frame_loop.h"
#include "engine/ui/line_breaking_text.h"
#include "engine/ui/node.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "quiet_log.h"
#include "script/message_markup.h"
#include "text_sound/color_tag_text.h"
#include "text_sound/message_controller.h"

namespace {

using ADV::Manager::ColorTagText;
using ADV::Manager::MessageController;
using Engine::UI::LineBreakingText;
using Engine::UI::RichText;

// The reveal runs for at most this many frames after each message; a reveal at the slowest
// speed of the options needs one frame a letter.
constexpr int kMaxFrames = 720;
// Ruby pairs looked for at every tick; more cost time without reaching new code.
constexpr std::size_t kMaxRubyPairs = 8;
constexpr float kWidth = 400;
constexpr float kHeight = 200;
constexpr std::string_view kClickWaitMark = "\u25BC";

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The pieces as the script reader hands them on: malformed UTF-8 has become U+FFFD.
std::vector<std::string> Pieces(std::string_view text) {
  std::vector<std::string> pieces;
  for (;;) {
    const std::size_t zero = text.find('\0');
    pieces.push_back(Engine::Utf8::Sanitize(text.substr(0, zero)));
    if (zero == std::string_view::npos) return pieces;
    text.remove_prefix(zero + 1);
  }
}

std::string WithoutLineBreaks(std::string_view text) {
  std::string out(text);
  std::erase(out, '\n');
  return out;
}

int LineBreaks(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

int CodePoints(std::string_view text) {
  int count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) pos += Engine::Utf8::Decode(text, pos).length;
  return count;
}

void CheckColorTags(std::string_view message) {
  const ColorTagText::Stripped stripped = ColorTagText::Strip(message);
  const int letters = CodePoints(stripped.text);
  for (const auto& [index, colour] : stripped.colors) {
    Check(index >= 0 && index < letters);
    Check(colour.size() == 7 && colour[0] == '#' && RichText::ParseColor(colour).has_value());
  }
  Check(stripped.text.size() <= message.size());
}

// The box rules break a text where the box layout would, so that it lays out in those lines.
void CheckBreaking(std::string_view message, float fontSize, float width, bool richText) {
  Engine::UI::TextStyle style;
  style.fontSize = fontSize;
  const std::string broken = LineBreakingText::Break(nullptr, style, width, message, richText);
  Check(WithoutLineBreaks(broken) == WithoutLineBreaks(message));
  const std::vector<Engine::UI::TextRun> runs =
      richText ? RichText::Parse(broken) : std::vector<Engine::UI::TextRun>{{std::string(broken), std::nullopt}};
  const Engine::UI::LocalRect box{{0, 0}, {width, kHeight}};
  const Engine::UI::TextLayoutResult laid =
      Engine::UI::TextLayout::Lay(runs, fontSize, 1, Engine::UI::TextAnchor::UpperLeft, box);
  if (fontSize > 0) Check(laid.lineCount == LineBreaks(broken) + 1);
  for (const int lines : {1, 2, 3}) {
    const std::string cut = LineBreakingText::CutToLines(broken, lines, richText);
    Check(LineBreaks(cut) < lines);
  }
}

// A message text object and its hidden twin in one box, as the window's layout has them.
struct Window {
  Engine::FrameLoop loop;
  Engine::UI::Node root{"Root"};
  Engine::UI::Node* message = nullptr;
  Engine::UI::Text* visible = nullptr;
  Engine::UI::Text* all = nullptr;
  int skip = -1;
  bool autoMode = false;
  float interval = 0.016f;
  std::unique_ptr<MessageController> controller;

  Window() {
    message = &Place(root, "Message");
    visible = &Place(*message, "Text").AddComponent<Engine::UI::Text>();
    all = &Place(*message, "AllText").AddComponent<Engine::UI::Text>();
    for (Engine::UI::Text* text : {visible, all}) text->FontSize(20);
    ADV::Manager::MessageContext context;
    context.loop = &loop;
    context.skip = [this] { return skip; };
    context.autoMode = [this] { return autoMode; };
    context.textShowInterval = [this] { return interval; };
    MessageController::Parts parts;
    parts.node = message;
    parts.uiText = visible;
    parts.allText = all;
    controller = std::make_unique<MessageController>(parts, context);
  }
  ~Window() { controller.reset(); }

  static Engine::UI::Node& Place(Engine::UI::Node& parent, const std::string& name) {
    Engine::UI::Node& node = parent.CreateChild(name);
    Engine::UI::RectPlacement placement;
    placement.sizeDelta = {kWidth, kHeight};
    node.Transform().Placement(placement);
    return node;
  }

  // What shows holds every letter of the text, whatever the step; the mark may follow. Until
  // the first step of a continued text the letters of the run so far stay as they were.
  void CheckShown() const {
    const std::string& shown = visible->Value();
    if (shown.empty() || (controller->DisplayItemNum() == 0 && !controller->IsFinish)) return;
    std::string plain = RichText::Strip(shown);
    if (controller->IsShowClickWait()) {
      Check(plain.ends_with(kClickWaitMark));
      plain.resize(plain.size() - kClickWaitMark.size());
    }
    Check(plain == all->Value());
  }

  void Frames(int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      loop.RunLogicalFrame();
      loop.EndFrame();
      CheckShown();
      if (controller->IsFinish && frame > 40) break;
    }
  }
};

void Reveal(unsigned options, std::string_view first, std::string_view second,
            const std::vector<std::string_view>& rubies) {
  constexpr float kIntervals[] = {0.001f, 0.008f, 0.016f, 0.05f};
  Window window;
  window.interval = kIntervals[(options >> 4) & 3u];
  window.autoMode = (options & 0x40u) != 0;
  if ((options & 0x80u) != 0) window.skip = 1;
  for (std::size_t i = 0; i + 1 < rubies.size(); i += 2) {
    window.controller->RegisterRubyPair(std::string(rubies[i]), std::string(rubies[i + 1]));
  }
  const bool read = (options & 1u) != 0;
  const bool clickWait = (options & 4u) != 0;
  const bool continued = (options & 8u) != 0;
  window.controller->SetMessage(ADV::Common::ConvertMessageMarkup(first), read, continued || (options & 2u) != 0,
                                clickWait);
  window.Frames(kMaxFrames);
  const std::string complete = window.controller->CompleteText();
  Check(RichText::Strip(complete) == window.all->Value());
  for (int step = 0; step < static_cast<int>(window.controller->DisplayTexts().size()); step += 7) {
    Check(RichText::Strip(window.controller->StepText(step)) == window.all->Value());
  }
  if (!continued) return;
  window.controller->Skip();
  window.controller->SetMessage(ADV::Common::ConvertMessageMarkup(second), read, false, clickWait);
  window.Frames(kMaxFrames);
  Check(RichText::Strip(window.controller->CompleteText()) == window.all->Value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  if (size < 2) return 0;
  const unsigned options = data[0];
  const unsigned layout = data[1];
  const std::vector<std::string> pieces = Pieces(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
  const std::string_view first = pieces[0];
  const bool continued = (options & 8u) != 0;
  const std::string_view second = continued && pieces.size() > 1 ? pieces[1] : std::string_view();
  const std::size_t rubyStart = std::min<std::size_t>(continued ? 2 : 1, pieces.size());
  std::vector<std::string_view> rubies(pieces.begin() + static_cast<std::ptrdiff_t>(rubyStart), pieces.end());
  if (rubies.size() > 2 * kMaxRubyPairs) rubies.resize(2 * kMaxRubyPairs);

  const std::string converted = ADV::Common::ConvertMessageMarkup(first);
  CheckColorTags(converted);
  constexpr float kFontSizes[] = {20, 1, 0.001f, 300};
  constexpr float kWidths[] = {400, 0, 35, 1e30f};
  const float fontSize = kFontSizes[layout & 3u];
  const float width = kWidths[(layout >> 2) & 3u];
  for (const bool richText : {true, false}) CheckBreaking(converted, fontSize, width, richText);
  Reveal(options, first, second, rubies);
  return 0;
}
