#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/text/font_fixtures.h"
#include "engine/render/recording_renderer.h"
#include "engine/text/text_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_manager.h"
#include "engine/ui/texture_provider.h"
#include "message_test_support.h"
#include "text_sound/ruby_item_controller.h"

namespace ADV::Manager {
namespace {

using Testing::MessageFixture;

class NoTextures final : public Engine::UI::ITextureProvider {
 public:
  Engine::UI::TextureLookup Find(std::string_view) override { return {}; }
};

class MessageRubyTest : public MessageFixture {
 protected:
  RubyItemController* Label(int index = 0) const {
    Engine::UI::Node& textNode = visible->GetNode();
    if (index >= textNode.ChildCount()) return nullptr;
    return textNode.GetChild(index)->GetComponent<RubyItemController>();
  }
  // Where a character's glyph lies on the stage (y down): left, top, right, bottom.
  Engine::UI::LocalRect StageBoxOf(int index) {
    for (const Engine::UI::PlacedGlyph& glyph : all->LaidOut().glyphs) {
      if (glyph.index != index) continue;
      const Engine::UI::Affine2 toStage = all->GetNode().Transform().LocalToStage();
      const Engine::Vector2 a = toStage.Apply(glyph.box.min);
      const Engine::Vector2 b = toStage.Apply(glyph.box.Max());
      return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
    }
    ADD_FAILURE() << "no glyph for " << index;
    return {};
  }
};

TEST_F(MessageRubyTest, AWordNotInTheTextGetsNoLabelAndIsTriedAtEveryTick) {
  controller->RegisterRubyPair("大阪", "おおさか");
  controller->SetActive(false);
  controller->SetMessage("東京へ行く", false, false, false);
  ASSERT_GT(FramesUntilFinished(), 0);
  ASSERT_EQ(controller->RubyList().size(), 1u);
  EXPECT_FALSE(controller->RubyList()[0].IsShow);
  EXPECT_EQ(visible->GetNode().ChildCount(), 0);
  EXPECT_FALSE(controller->GetWordPosition("大阪").has_value());
}

// The letter after the word has to exist; before the reveal reaches the word there is none.
TEST_F(MessageRubyTest, NoPositionBeforeTheRevealReachesTheWordOrAtTheTextsEnd) {
  Reveal("あいうえおかきくけこ東京", 0.016f);
  Frames(2);
  EXPECT_FALSE(controller->GetWordPosition("かき").has_value());
  Frames(5);  // step 7: letter 5 has begun to appear
  EXPECT_TRUE(controller->GetWordPosition("かき").has_value());
  EXPECT_FALSE(controller->GetWordPosition("東京").has_value());
  ASSERT_GT(FramesUntilFinished(), 0);
  EXPECT_FALSE(controller->GetWordPosition("東京").has_value());
}

TEST_F(MessageRubyTest, TheReadingAppearsKanaByKanaAndWholeOnceTheTextIsComplete) {
  controller->RegisterRubyPair("東京", "とうきょう");
  interval = 0.05f;
  controller->SetActive(false);
  controller->SetMessage("東京へ行く", false, false, false);
  Frames(13);  // the object's fade-in
  RubyItemController* label = nullptr;
  for (int frame = 0; frame < 20 && label == nullptr; ++frame) {
    Frames(1);
    label = Label();
  }
  ASSERT_NE(label, nullptr);
  Frames(2);
  const std::string partial = label->RubyText().Value();
  EXPECT_NE(partial, "とうきょう");
  EXPECT_EQ(Plain(partial), "とうきょう");  // the kana not yet shown keep their room
  EXPECT_NE(partial.find("<color=#898989"), std::string::npos);  // in the text's colour, lower-case digits
  ASSERT_GT(FramesUntilFinished(), 0);
  Frames(1);
  EXPECT_EQ(label->RubyText().Value(), "とうきょう");
  EXPECT_EQ(label->GetRubyPair().Word, "東京");
}

TEST_F(MessageRubyTest, DuringThePlayersSkipTheReadingIsWholeAtOnce) {
  skip = 4;
  controller->RegisterRubyPair("東京", "とうきょう");
  controller->SetMessage("東京へ行く", false, false, false);
  ASSERT_GT(FramesUntilFinished(), 0);
  ASSERT_NE(Label(), nullptr);
  EXPECT_EQ(Label()->RubyText().Value(), "とうきょう");
}

TEST_F(MessageRubyTest, TheNextMessageFadesTheLabelsAndThenRemovesThem) {
  interval = 0.001f;
  controller->RegisterRubyPair("東京", "とうきょう");
  controller->SetMessage("東京へ行く", false, false, false);
  Frames(20);
  ASSERT_NE(Label(), nullptr);
  EXPECT_EQ(Label()->Alpha(), 1.0f);
  Label()->HideRuby(0.1f);
  Frames(3);
  EXPECT_LT(Label()->Alpha(), 1.0f);
  controller->SetMessage("つぎ", false, false, false);
  Frames(20);
  EXPECT_EQ(visible->GetNode().ChildCount(), 0);
  EXPECT_TRUE(controller->RubyList().empty());  // the pair belonged to one message only
}

class ShapedRubyTest : public MessageRubyTest {
 protected:
  void SetUp() override {
    ADVPLAY_REQUIRE_FONTS(Engine::Text::Testing::kIpaGothic);
    engine = std::make_unique<Engine::Text::TextEngine>(
        renderer, Engine::Text::Testing::LoadFonts({Engine::Text::Testing::kIpaGothic}));
    root.Tree().TextShaper(engine.get());
    // The window sits off-centre on the stage, so a mix-up of coordinates shows.
    Engine::UI::RectPlacement placement = message->Transform().Placement();
    placement.anchoredPosition = {-200, -180};
    message->Transform().Placement(placement);
    Make();
  }
  Engine::Text::Testing::RecordingRenderer renderer;
  std::unique_ptr<Engine::Text::TextEngine> engine;
};

TEST_F(ShapedRubyTest, TheLabelIsCentredOverItsWordJustAboveIt) {
  interval = 0.001f;
  controller->RegisterRubyPair("東京", "とうきょう");
  controller->SetMessage("今日は東京へ行く。", false, false, false);
  Frames(20);
  ASSERT_NE(Label(), nullptr);
  const auto corners = Label()->GetNode().Transform().StageCorners();  // TL, TR, BR, BL
  const float labelCentre = (corners[3].x + corners[2].x) / 2;
  const float labelBottom = corners[3].y;
  const Engine::UI::LocalRect first = StageBoxOf(3);
  const Engine::UI::LocalRect after = StageBoxOf(5);
  EXPECT_NEAR(labelCentre, (first.min.x + after.min.x) / 2, 0.51f);
  EXPECT_NEAR(labelBottom, first.min.y - 7, 0.51f);  // stage y grows downwards
  EXPECT_EQ(Label()->RubyText().Value(), "とうきょう");
}

TEST_F(ShapedRubyTest, AWordAtALinesEndIsCentredOnItself) {
  interval = 0.001f;
  // Nineteen letters and then the word: the letter after it begins the next line.
  std::string text;
  for (int i = 0; i < 18; ++i) text += "あ";
  text += "東京へ行く";
  controller->RegisterRubyPair("東京", "とうきょう");
  controller->SetMessage(text, false, false, false);
  Frames(20);
  ASSERT_NE(controller->OriginalText().find("東京\n"), std::string::npos) << controller->OriginalText();
  ASSERT_NE(Label(), nullptr);
  const auto corners = Label()->GetNode().Transform().StageCorners();
  const Engine::UI::LocalRect first = StageBoxOf(18);
  const Engine::UI::LocalRect last = StageBoxOf(19);
  EXPECT_NEAR((corners[3].x + corners[2].x) / 2, (first.min.x + last.Max().x) / 2, 0.51f);
}

}  // namespace
}  // namespace ADV::Manager

namespace ADV::Manager {
namespace {

// The window's layout supplies the ruby label: its template's text and group alpha are the
// label's, and its pivot decides what lands on the word's position.
constexpr const char* kWindowLayout = R"({
  "templates": {"Ruby": {"pivot": [0.5, 0], "size": [200, 14],
                         "components": [{"type": "CanvasGroup"}],
                         "children": [{"name": "Label", "anchor": "stretch",
                                       "components": [{"type": "Text", "fontSize": 10}]}]}},
  "children": [{"name": "Message", "size": [400, 200], "components": [{"type": "CanvasGroup"}],
                "children": [{"name": "Text", "size": [400, 200], "components": [{"type": "Text", "fontSize": 20}]},
                             {"name": "AllText", "size": [400, 200], "components": [{"type": "Text", "fontSize": 20}]}]}]
})";

TEST(MessageRubyTemplate, TheLayoutsTemplateBecomesTheLabel) {
  Engine::UI::Canvas canvas;
  NoTextures textures;
  Engine::UI::ScreenManager manager(canvas, textures, [](const std::string& path) -> std::optional<std::string> {
    if (path == "layouts/Window.json") return std::string(kWindowLayout);
    return std::nullopt;
  });
  Engine::UI::Screen* screen = manager.LoadScreen("Window");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->Errors().empty()) << screen->Errors().front();
  Engine::FrameLoop loop;
  MessageController::Parts parts;
  parts.node = screen->Find("Message");
  parts.uiText = screen->Find<Engine::UI::Text>("Message/Text");
  parts.allText = screen->Find<Engine::UI::Text>("Message/AllText");
  parts.screen = screen;
  MessageContext context;
  context.loop = &loop;
  context.textShowInterval = [] { return 0.001f; };
  MessageController controller(parts, context);
  controller.RegisterRubyPair("東京", "とうきょう");
  controller.SetMessage("今日は東京へ行く", false, false, false);
  for (int i = 0; i < 20; ++i) {
    loop.RunLogicalFrame();
    loop.EndFrame();
  }
  Engine::UI::Node& textNode = parts.uiText->GetNode();
  ASSERT_EQ(textNode.ChildCount(), 1);
  Engine::UI::Node& label = *textNode.GetChild(0);
  EXPECT_EQ(label.Name(), "Ruby");
  auto* ruby = label.GetComponent<RubyItemController>();
  ASSERT_NE(ruby, nullptr);
  EXPECT_EQ(&ruby->RubyText(), label.Find("Label")->GetComponent<Engine::UI::Text>());
  EXPECT_EQ(ruby->RubyText().Value(), "とうきょう");
  EXPECT_EQ(label.ComponentCount(), 2);  // its own group alpha and the controller, nothing added
  // Box rules: 東 is the fourth 20-unit letter and each box is inset by 1.6, so the left edges
  // of 東 and of the letter after the word are 61.6 and 101.6 from the text's left edge.
  const auto corners = label.Transform().StageCorners();
  const auto textCorners = textNode.Transform().StageCorners();
  EXPECT_NEAR((corners[2].x + corners[3].x) / 2 - textCorners[0].x, 81.6f, 0.5f);
}

}  // namespace
}  // namespace ADV::Manager
