// Line breaking written into message strings with real glyph widths: the breaks must be the
// ones the engine's own layout makes, and keep the Japanese rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/line_filler.h"
#include "engine/render/recording_renderer.h"
#include "engine/text/text_engine.h"
#include "engine/ui/line_breaking_text.h"
#include "engine/ui/rich_text.h"
#include "font_fixtures.h"

namespace Engine::Text {
namespace {

using Testing::kIpaGothic;
using Testing::kVlGothic;

constexpr float kSize = 20;

class EngineLineBreakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ADVPLAY_REQUIRE_FONTS(kIpaGothic, kVlGothic);
    // The engine is built on the renderer, which is declared before it and so is destroyed after
    // it.
    engine = std::make_unique<TextEngine>(renderer, Testing::LoadFonts({kIpaGothic, kVlGothic}));
  }
  std::string Break(std::string_view message, float width) {
    return UI::LineBreakingText::Break(engine.get(), UI::TextStyle{kSize}, width, message);
  }
  // Counts lines through the engine's own layout rather than from the newlines, which gives the
  // tests a second opinion on what Break returns.
  int LinesLaidOut(const std::string& text, float width) {
    return engine->Lay(UI::RichText::Parse(text), UI::TextStyle{kSize}, UI::LocalRect{{0, 0}, {width, 400}})
        .lineCount;
  }
  static std::vector<std::u32string> Lines(const std::string& text) {
    // Starting with one empty line means that text without a newline still gives one line, and a
    // newline at the very end gives an empty last one.
    std::vector<std::u32string> lines{U""};
    for (const char32_t cp : DecodeUtf8(UI::RichText::Strip(text))) {
      if (cp == U'\n') {
        lines.emplace_back();
      } else {
        lines.back().push_back(cp);
      }
    }
    return lines;
  }

  Testing::RecordingRenderer renderer;
  std::unique_ptr<TextEngine> engine;
};

// IPA Gothic's kana are one em wide: five fit a 100-unit line.
TEST_F(EngineLineBreakTest, AStopNeverBeginsALine) {
  const std::string broken = Break("あいうえお。かきくけこ、さしすせそ。", 100);
  for (const std::u32string& line : Lines(broken)) {
    ASSERT_FALSE(line.empty());
    EXPECT_FALSE(LineFiller::NoLineStart(line.front())) << broken;
    EXPECT_LE(line.size(), 5u) << broken;
  }
  // Five kana would fill the line and leave 。 to open the next, so お moves down with it and only
  // four stay.
  EXPECT_EQ(Lines(broken).front(), U"あいうえ");
  EXPECT_EQ(LinesLaidOut(broken, 100), static_cast<int>(Lines(broken).size()));
}

TEST_F(EngineLineBreakTest, SameBreaksAsTheLayoutForProse) {
  const std::string message =
      "今日は朝から雨が降っていたけれど、昼過ぎには晴れて、街の空気が少しだけ澄んでいた。「ねえ、覚えてる？」";
  for (const float width : {100.0f, 170.0f, 333.0f}) {
    const std::string broken = Break(message, width);
    // The message has no newline of its own, so each one counted here was inserted, and n of them
    // make n + 1 lines. Counting bytes is enough, as no multi-byte UTF-8 character contains a
    // newline byte.
    const int inserted = static_cast<int>(std::count(broken.begin(), broken.end(), '\n'));
    EXPECT_EQ(LinesLaidOut(message, width), inserted + 1) << width;
    // Laying out the broken text must give the same count: a line that came out too wide would be
    // wrapped a second time.
    EXPECT_EQ(LinesLaidOut(broken, width), inserted + 1) << width;
  }
}

TEST_F(EngineLineBreakTest, ColouredRunAcrossABreakKeepsItsTags) {
  // Tags take up no width: あいうえお fills the 100 units, so the break falls inside the coloured run.
  // The newline already in the message starts a fresh line and is kept as it is.
  const std::string broken = Break("あいう<color=#FF0000>えおかき</color>く\nけこ", 100);
  EXPECT_EQ(broken, "あいう<color=#FF0000>えお\nかき</color>く\nけこ");
  const std::vector<UI::TextRun> runs = UI::RichText::Parse(broken);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, "えお\nかき");
}

}  // namespace
}  // namespace Engine::Text
