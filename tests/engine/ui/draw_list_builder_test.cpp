/*
 * Renders small canvases into a draw list and checks the quads it holds and the damage it reports
 * against the frame before. Damage is relative, so order matters: one render sets the baseline, a
 * change follows, and another render into the same list yields the region to check. Scene makes
 * its first render in its constructor, which leaves a test with the change and the next render.
 * The content tests build their own canvas and look at quad order, colour, clipping and texture
 * coordinates. Node positions count y upwards, while the expected rectangles count it downwards
 * from the top left.
 */
#include "engine/ui/draw_list_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace Engine::UI {
namespace {

using Testing::Ltrb;
using Testing::NearRect;
using Testing::Place;

// Box 590..690 x 310..410; Other 315..365 x 135..185; Panel 840..1040 x 510..610 with a group and
// Inner 915..965 x 535..585; Label 440..840 x 85..135; Picture 40..140 x 560..660.
struct Scene {
  // The canvas stands first because the node references below are initialised from its Root(), and
  // members are initialised in the order they are declared. The order of the Place calls also sets
  // the order of the quads that some tests index: Box, Other, Panel, Inner, Label, Picture.
  Canvas canvas;
  Render::DrawList list;
  Node& box = Place(canvas.Root(), "Box", {0, 0}, {100, 100});
  Node& other = Place(canvas.Root(), "Other", {-300, 200}, {50, 50});
  Node& panel = Place(canvas.Root(), "Panel", {300, -200}, {200, 100});
  Node& inner = Place(panel, "Inner", {0, 0}, {50, 50});
  Node& label = Place(canvas.Root(), "Label", {0, 250}, {400, 50});
  Node& picture = Place(canvas.Root(), "Picture", {-550, -250}, {100, 100});

  Scene() {
    box.AddComponent<Image>().Color({1, 0, 0, 1});
    other.AddComponent<Image>();
    panel.AddComponent<Image>().Color({0, 0, 1, 1});
    panel.AddComponent<CanvasGroup>();
    inner.AddComponent<Image>();
    Text& text = label.AddComponent<Text>();
    text.FontSize(20);
    text.Value("abcdef");
    text.MaxVisibleCharacters(3);
    picture.AddComponent<RawImage>().Texture({{1, 1}, {64, 64}});
    // This render is the baseline for the next one. A change made before it would vanish in the
    // full damage of the first frame.
    canvas.Render(list);
  }
  Text& LabelText() { return *label.GetComponent<Text>(); }
};

struct DamageCase {
  // Also becomes the name of the test, so it must be unique and made of letters, digits and
  // underscores.
  std::string name;
  std::function<void(Scene&)> change;
  std::optional<Render::RectF> expected;  // none: no damage at all
};

class DamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTest, ReportsTheOldAndNewBoundsOfWhatChanged) {
  Scene scene;
  ASSERT_TRUE(scene.list.FullDamage());  // the first frame is all new
  GetParam().change(scene);
  scene.canvas.Render(scene.list);
  EXPECT_FALSE(scene.list.FullDamage());
  const auto& expected = GetParam().expected;
  // Comparing has_value first ends the test when just one side is empty, so the line below can
  // dereference the region whenever a rectangle is expected.
  ASSERT_EQ(scene.list.DamageRegion().has_value(), expected.has_value());
  if (expected) EXPECT_TRUE(NearRect(*scene.list.DamageRegion(), *expected));
}

// Each rectangle is the union of the place before and the place after. Moved goes from 590..690 to
// 640..740 and expects 590..740; the panel's rise by 100 turns 510..610 into 410..510 and expects
// 410..610. Inner lies inside the panel and so adds nothing to the panel's rectangles. Repaint
// must damage the node though no value changed, and a node sent to x 2640 is beyond the 1280-wide
// stage, so its new place does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageTest,
    ::testing::Values(
        DamageCase{"NothingChanged", [](Scene&) {}, std::nullopt},
        DamageCase{"SameValuesWrittenAgain",
                   [](Scene& s) {
                     // The box and the label already have these values, so calling a setter must
                     // not count as a change by itself.
                     s.box.GetComponent<Image>()->Color({1, 0, 0, 1});
                     s.box.Transform().AnchoredPosition({0, 0});
                     s.LabelText().MaxVisibleCharacters(3);
                   },
                   std::nullopt},
        DamageCase{"Moved", [](Scene& s) { s.box.Transform().AnchoredPosition({50, 0}); }, Ltrb(590, 310, 740, 410)},
        DamageCase{"ColourChanged", [](Scene& s) { s.box.GetComponent<Image>()->Color({0, 1, 0, 1}); },
                   Ltrb(590, 310, 690, 410)},
        DamageCase{"TintChanged", [](Scene& s) { s.other.GetComponent<Image>()->Tint({0.5f, 0.5f, 0.5f, 1}); },
                   Ltrb(315, 135, 365, 185)},
        DamageCase{"TextureChanged",
                   [](Scene& s) { s.picture.GetComponent<RawImage>()->Texture({{2, 1}, {64, 64}}); },
                   Ltrb(40, 560, 140, 660)},
        DamageCase{"ParentMovedTakesItsChild", [](Scene& s) { s.panel.Transform().AnchoredPosition({300, -100}); },
                   Ltrb(840, 410, 1040, 610)},
        DamageCase{"Deactivated", [](Scene& s) { s.panel.SetActive(false); }, Ltrb(840, 510, 1040, 610)},
        DamageCase{"Destroyed", [](Scene& s) { s.other.Destroy(); }, Ltrb(315, 135, 365, 185)},
        DamageCase{"GraphicDisabled", [](Scene& s) { s.inner.GetComponent<Image>()->Enabled(false); },
                   Ltrb(915, 535, 965, 585)},
        DamageCase{"Reordered", [](Scene& s) { s.box.SetAsLastSibling(); }, Ltrb(590, 310, 690, 410)},
        DamageCase{"GroupAlphaReachesChildren", [](Scene& s) { s.panel.GetComponent<CanvasGroup>()->Alpha(0.5f); },
                   Ltrb(840, 510, 1040, 610)},
        DamageCase{"GroupFadedOut", [](Scene& s) { s.panel.GetComponent<CanvasGroup>()->Alpha(0); },
                   Ltrb(840, 510, 1040, 610)},
        DamageCase{"RepaintWithoutChange", [](Scene& s) { s.picture.Repaint(); }, Ltrb(40, 560, 140, 660)},
        DamageCase{"MovedOffTheStageDamagesOnlyWhereItWas",
                   [](Scene& s) { s.other.Transform().AnchoredPosition({2000, 0}); }, Ltrb(315, 135, 365, 185)}),
    [](const auto& info) { return info.param.name; });

// With an outline a letter adds two quads: its outline after the other outlines, its fill after
// the other fills, so every fill behind it moves one place on in the list.
TEST(DamageOverFrames, RevealingALetterDamagesOnlyThatLetter) {
  for (const bool outline : {false, true}) {
    SCOPED_TRACE(outline ? "outlined" : "plain");
    Scene scene;
    scene.LabelText().Outline(outline);
    // Draws three letters with the outline setting in place, so that the next render differs by
    // the fourth letter alone.
    scene.canvas.Render(scene.list);
    scene.LabelText().MaxVisibleCharacters(4);
    scene.canvas.Render(scene.list);
    ASSERT_TRUE(scene.list.DamageRegion().has_value());
    // Quads: Box, Other, Panel, Inner, then the label's four letters (outlines first), Picture.
    const auto& quads = scene.list.Quads();
    // Four quads come before the label and one after it: 4 + 4 + 1 = 9 when plain, 4 + 4 + 4 + 1 =
    // 13 with outlines.
    ASSERT_EQ(quads.size(), outline ? 13u : 9u);
    // The fourth letter is quad 4 + 3 = 7, its outline if there is one. Its fill then follows four
    // places later, at 11.
    const Render::RectF letter = DrawContext::Bounds(quads[7]);
    const Render::RectF expected = outline ? DrawContext::Union(letter, DrawContext::Bounds(quads[11])) : letter;
    EXPECT_TRUE(NearRect(*scene.list.DamageRegion(), expected));
    // Checks the expectation itself: had the index picked a wide quad, the comparison above could
    // pass with damage far larger than one letter.
    EXPECT_LT(expected.width, 16.0f);
    EXPECT_GT(expected.x, 465.0f);  // the fourth letter, not the whole label
  }
}

// Quads left out, put in or swapped among unchanged ones damage their own places and no other.
TEST(DamageOverFrames, ChangesInsideOneNodeDamageOnlyTheQuadsInvolved) {
  // Letters count from zero, so going from 3 shown to 5 changes letters 3 and 4, and going from 5
  // to 2 changes letters 2 to 4. The range runs from the smaller count to the larger count minus
  // one.
  struct Case {
    const char* name;
    int shownBefore;
    int shownAfter;
    int firstChanged;  // letters [firstChanged, last changed] damage
    int lastChanged;
  };
  for (const Case& c : {Case{"two letters at once", 3, 5, 3, 4}, Case{"letters hidden again", 5, 2, 2, 4},
                        Case{"all at once", 0, 6, 0, 5}}) {
    SCOPED_TRACE(c.name);
    Scene scene;
    scene.LabelText().Outline(true);
    // All six letters are drawn first so that they can be measured: outlines at quads 4 to 9,
    // fills at 10 to 15.
    scene.LabelText().MaxVisibleCharacters(6);
    scene.canvas.Render(scene.list);
    // Outline and fill of letter n of six, drawn in full.
    const auto letterBounds = [&scene](int n) {
      const auto& quads = scene.list.Quads();
      return DrawContext::Union(DrawContext::Bounds(quads[4 + n]), DrawContext::Bounds(quads[10 + n]));
    };
    // The letters stand in one row, so the first and the last changed one together span those
    // between them.
    const Render::RectF expected = DrawContext::Union(letterBounds(c.firstChanged), letterBounds(c.lastChanged));
    scene.LabelText().MaxVisibleCharacters(c.shownBefore);
    scene.canvas.Render(scene.list);
    scene.LabelText().MaxVisibleCharacters(c.shownAfter);
    scene.canvas.Render(scene.list);
    ASSERT_TRUE(scene.list.DamageRegion().has_value());
    EXPECT_TRUE(NearRect(*scene.list.DamageRegion(), expected));
  }
}

TEST(DamageOverFrames, AQuietFrameKeepsTheWholeListAndReactivationDamagesOnce) {
  Scene scene;
  const std::size_t count = scene.list.Quads().size();
  scene.canvas.Render(scene.list);
  EXPECT_FALSE(scene.list.HasDamage());
  EXPECT_EQ(scene.list.Quads().size(), count);

  scene.panel.SetActive(false);
  scene.canvas.Render(scene.list);
  // The first of these two renders takes the panel out and the second has nothing more to report.
  scene.canvas.Render(scene.list);
  EXPECT_FALSE(scene.list.HasDamage());  // gone is gone: not damaged again
  scene.panel.SetActive(true);
  scene.canvas.Render(scene.list);
  ASSERT_TRUE(scene.list.DamageRegion().has_value());
  EXPECT_TRUE(NearRect(*scene.list.DamageRegion(), Ltrb(840, 510, 1040, 610)));

  scene.canvas.InvalidateAll();
  scene.canvas.Render(scene.list);
  EXPECT_TRUE(scene.list.FullDamage());
}

TEST(DrawListContent, QuadsComeInTreeOrderWithGroupAlphaAndClips) {
  Canvas canvas;
  Node& back = Place(canvas.Root(), "Back", {0, 0}, {1280, 720});
  back.AddComponent<Image>().Color({0.2f, 0.2f, 0.2f, 1});
  Node& view = Place(canvas.Root(), "View", {0, 0}, {200, 200});  // 540..740 x 260..460
  view.AddComponent<RectMask>();
  view.AddComponent<CanvasGroup>().Alpha(0.5f);
  Node& inside = Place(view, "Inside", {0, 0}, {50, 50});
  inside.AddComponent<Image>().Color({1, 1, 1, 0.8f});
  Node& across = Place(view, "Across", {100, 0}, {50, 50});  // cut by the right edge
  across.AddComponent<Image>();
  Node& away = Place(view, "Away", {400, 0}, {50, 50});  // wholly clipped
  away.AddComponent<Image>();
  Node& clear = Place(canvas.Root(), "Clear", {0, 0}, {10, 10});
  clear.AddComponent<Image>().Color({1, 1, 1, 0});

  Render::DrawList list;
  canvas.Render(list);
  const auto& quads = list.Quads();
  // Three of the five images give a quad: Away lies outside the mask and Clear has alpha 0. View
  // has no graphic, so it adds none itself.
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, (Color{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_FALSE(quads[0].clip.has_value());
  EXPECT_FLOAT_EQ(quads[1].color.a, 0.4f);    // 0.8 in a group of 0.5
  EXPECT_FALSE(quads[1].clip.has_value());    // inside the view: no cut needed
  ASSERT_TRUE(quads[2].clip.has_value());
  EXPECT_TRUE(NearRect(*quads[2].clip, Ltrb(540, 260, 740, 460)));
  // Across covers 715..765 before clipping. Bounds takes the quad's clip into account and
  // therefore ends at the mask's edge, 740.
  EXPECT_TRUE(NearRect(DrawContext::Bounds(quads[2]), Ltrb(715, 335, 740, 385)));
}

TEST(DrawListContent, FadesThroughTheGraphicInterfaceReachTheDrawList) {
  Canvas canvas;
  Node& node = Place(canvas.Root(), "Sprite", {0, 0}, {100, 100});
  Image& image = node.AddComponent<Image>();
  image.Tint({0.5f, 0.5f, 0.5f, 1});  // a control's look stays under a fade
  IGraphic& graphic = image;
  // Writes the colour and leaves the tint alone. The two are multiplied in the quad, which gives
  // 0.5 x 1 for red, green and blue and 1 x 0.25 for alpha.
  graphic.Color(graphic.Color().WithAlpha(0.25f));
  Render::DrawList list;
  canvas.Render(list);
  ASSERT_EQ(list.Quads().size(), 1u);
  EXPECT_EQ(list.Quads()[0].color, (Color{0.5f, 0.5f, 0.5f, 0.25f}));
  graphic.Enabled(false);
  canvas.Render(list);
  EXPECT_TRUE(list.Quads().empty());
  // The token is held apart from the component, so it can still be asked after the node is gone,
  // when graphic itself must not be used.
  const LivenessToken alive = graphic.AliveToken();
  EXPECT_TRUE(alive.IsAlive());
  node.Destroy();
  EXPECT_FALSE(alive.IsAlive());  // a running fade lets go at once
}

TEST(DrawListContent, SlicedImageKeepsItsCornersAndMapsTheSpriteRect) {
  Canvas canvas;
  Node& frame = Place(canvas.Root(), "Frame", {0, 0}, {300, 100}, {0, 1}, {0, 1});  // 0..300 x 0..100
  Image& image = frame.AddComponent<Image>();
  Sprite sprite;
  sprite.texture = {{3, 1}, {128, 64}};
  // The sprite is the right half of a 128 x 64 texture, so its coordinates start at 64 / 128 =
  // 0.5.
  sprite.rect = {64, 0, 64, 64};
  sprite.border = {16, 8, 16, 24};  // left, bottom, right, top
  image.Sprite(sprite);
  image.ImageType(Image::Type::Sliced);
  Render::DrawList list;
  canvas.Render(list);
  ASSERT_EQ(list.Quads().size(), 9u);
  // First the top row, left to right: the top-left corner keeps 16 x 24 units.
  EXPECT_TRUE(NearRect(DrawContext::Bounds(list.Quads()[0]), Ltrb(0, 0, 16, 24)));
  EXPECT_TRUE(NearRect(list.Quads()[0].uv, {0.5f, 0, 16.0f / 128, 24.0f / 64}, 1e-5f));
  EXPECT_TRUE(NearRect(DrawContext::Bounds(list.Quads()[4]), Ltrb(16, 24, 284, 92)));  // the middle
  EXPECT_TRUE(NearRect(DrawContext::Bounds(list.Quads()[8]), Ltrb(284, 92, 300, 100)));
  // The bottom-right corner starts 16 texels before the right edge and 8 before the bottom one:
  // 112 / 128 and 56 / 64.
  EXPECT_TRUE(NearRect(list.Quads()[8].uv, {112.0f / 128, 56.0f / 64, 16.0f / 128, 8.0f / 64}, 1e-5f));

  // Too small for its borders: the corners shrink together and meet.
  frame.Transform().SizeDelta({16, 16});
  // The borders need 16 + 16 units across and 24 + 8 down, 32 each way where there are 16. Halved,
  // the top-left corner is 8 x 12, and with no room left between the corners just their four quads
  // remain.
  image.FillCenter(false);
  canvas.Render(list);
  ASSERT_EQ(list.Quads().size(), 4u);
  EXPECT_TRUE(NearRect(DrawContext::Bounds(list.Quads()[0]), Ltrb(0, 0, 8, 12)));
}

TEST(DrawListContent, PreservedAspectFitsTheSpriteInsideTheBox) {
  Canvas canvas;
  Node& node = Place(canvas.Root(), "Portrait", {0, 0}, {400, 100});
  Image& image = node.AddComponent<Image>();
  Sprite sprite;
  sprite.texture = {{4, 1}, {200, 100}};
  image.Sprite(sprite);
  image.PreserveAspect(true);
  Render::DrawList list;
  canvas.Render(list);
  ASSERT_EQ(list.Quads().size(), 1u);
  // With no rect set, the sprite's shape is that of its 200 x 100 texture. The height of 100
  // limits it to 200 wide, centred in 440..840, hence 540..740.
  EXPECT_TRUE(NearRect(DrawContext::Bounds(list.Quads()[0]), Ltrb(540, 310, 740, 410)));
}

}  // namespace
}  // namespace Engine::UI
