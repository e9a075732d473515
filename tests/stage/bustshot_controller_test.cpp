/*
 * Drives single sprites through showing, cross-fading, moving, deferring and erasing, and checks
 * both their state and the parameters their materials received. SpriteStage supplies the manager
 * that hands out the sprites, the textures and the renderer that the parameters are read back
 * from. Time advances through its Seconds and Frames, so whatever is checked before such a call
 * happened at once. In a cross-fade, a layer's texback texture is the one faded from and its tex
 * texture the one faded to, while the material's time runs from 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stage/bustshot_controller.h"
#include "tween/stage_coordinates.h"
#include "sprite_test_support.h"

namespace ADV::Stage {
namespace {

using Testing::SpriteStage;
using Names = BustshotController::Names;
using Placement = BustshotController::Placement;

class BustshotControllerTest : public ::testing::Test {
 protected:
  // The pictures differ in width in one case only: wide is twice as wide as the others, which the
  // cross-scale test relies on.
  BustshotControllerTest() {
    body_ = stage_.textures.Add("body", 400, 800);
    wide_ = stage_.textures.Add("wide", 800, 800);
    smile_ = stage_.textures.Add("smile", 400, 800);
    frown_ = stage_.textures.Add("frown", 400, 800);
  }
  // The index has to name an existing sprite, since the result is dereferenced unchecked. Repeated
  // calls give the same sprite, so loops that reuse it hide it at the end of a pass.
  BustshotController& Bustshot(int i = 0) { return *stage_.manager->GetBustshot(i); }
  float Param(BustshotController& s, const std::string& name) { return stage_.renderer.Float(s.Material(), name); }
  Engine::Render::Vector4 Vec(BustshotController& s, const std::string& name) {
    return stage_.renderer.Vector(s.Material(), name);
  }
  Engine::Render::TextureId Tex(BustshotController& s, const std::string& name) {
    return stage_.renderer.Texture(s.Material(), name);
  }
  // Enters at (x, y, z) at once.
  void ShowAt(BustshotController& s, const Names& names, int x, int y, int z = 0) {
    Placement at;
    at.ix = x;
    at.iy = y;
    at.iz = z;
    at.isSetX = at.isSetY = at.isSetZ = true;
    // Starting from transparent, a duration of 0 takes the sprite to its full alpha and its place
    // within the call.
    s.Alpha(0.0f);
    s.Show(names, at, 0.0f, false, {}, 0, 1.0f);
  }

  SpriteStage stage_;
  Engine::UI::TextureRef body_, wide_, smile_, frown_;
};

TEST_F(BustshotControllerTest, StartsHiddenWithItsMaterialListedForTheFilm) {
  BustshotController& s = Bustshot();
  EXPECT_FALSE(s.IsVisible());
  EXPECT_EQ(s.Alpha(), 0.0f);
  // The materials are listed from the start, before anything has been shown.
  ASSERT_EQ(stage_.materials.size(), 6u);
  EXPECT_EQ(stage_.materials[0], s.Material());
  EXPECT_EQ(s.Image().Material(), s.Material());
}

TEST_F(BustshotControllerTest, SetTextureWithoutDurationFinishesAtOnce) {
  BustshotController& s = Bustshot();
  s.SetTexture(body_, 0, 0.0f);
  s.SetTexture(smile_, 1, 0.0f);
  // With no fade to run, time is already at its end and the texture to fade from is the new one,
  // so the next change starts from the right picture.
  EXPECT_EQ(Param(s, "time"), 1.0f);
  EXPECT_EQ(Tex(s, "texback0"), body_.id);
  EXPECT_EQ(Tex(s, "texback1"), smile_.id);
  EXPECT_EQ(Param(s, "texback1visible"), 1.0f);
  EXPECT_EQ(Param(s, "tex1visible"), 1.0f);
  // The image itself carries layer 0's picture, even though layer 1 was set last.
  EXPECT_EQ(s.Image().Texture(), body_);
  EXPECT_FALSE(s.CrossFading());
}

TEST_F(BustshotControllerTest, CrossFadeRunsFromPreviousToCurrentAndFinishes) {
  BustshotController& s = Bustshot();
  s.SetObjectActive(true);
  s.SetTexture(smile_, 1, 0.0f);
  s.SetTexture(frown_, 1, 0.5f);
  EXPECT_EQ(Param(s, "time"), 0.0f);
  EXPECT_EQ(Tex(s, "texback1"), smile_.id);
  EXPECT_EQ(Tex(s, "tex1"), frown_.id);
  stage_.Seconds(0.25);
  // Halfway through the 0.5 s; the wide bounds leave the shape of the easing open.
  const float half = Param(s, "time");
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 0.8f);
  stage_.Seconds(0.4);
  // At 0.65 s the fade is over, and the new picture has become the one a later fade starts from.
  EXPECT_EQ(Param(s, "time"), 1.0f);
  EXPECT_EQ(Tex(s, "texback1"), frown_.id);
  EXPECT_FALSE(s.CrossFading());
}

// The cross-fade changes only material parameters; each of its frames must still be redrawn.
TEST_F(BustshotControllerTest, CrossFadeFramesAreRedrawn) {
  BustshotController& s = Bustshot();
  ShowAt(s, {"body", "smile", ""}, 0, 0);
  Engine::Render::DrawList list;
  stage_.Frames(1);
  // The first render takes in the changes made by showing the sprite. The second finds nothing
  // new, which gives the baseline without damage that the checks below need.
  stage_.canvas.Render(list);
  stage_.canvas.Render(list);
  ASSERT_FALSE(list.HasDamage()) << "a still sprite redraws nothing";
  s.SetTexture(frown_, 1, 0.5f);
  stage_.Frames(1);
  stage_.canvas.Render(list);
  EXPECT_TRUE(list.HasDamage()) << "the fade's first step";
  stage_.Frames(1);
  stage_.canvas.Render(list);
  EXPECT_TRUE(list.HasDamage()) << "and the next";
}

TEST_F(BustshotControllerTest, ANewCrossFadeCancelsTheRunningOneWithoutItsFinish) {
  BustshotController& s = Bustshot();
  s.SetObjectActive(true);
  s.SetTexture(smile_, 1, 0.0f);
  s.SetTexture(frown_, 1, 1.0f);
  stage_.Seconds(0.3);
  // Interrupts the fade at 0.3 of its 1 s. Had the old fade's finish run now, time would stand at
  // 1 and the new fade would be cut short.
  s.SetTexture(smile_, 1, 1.0f);
  // The new fade starts from 0 and fades from the texture set by the interrupted one.
  EXPECT_EQ(Param(s, "time"), 0.0f);
  EXPECT_EQ(Tex(s, "texback1"), frown_.id);
  EXPECT_TRUE(s.CrossFading());
}

TEST_F(BustshotControllerTest, AWiderBodyMapsThePreviousOneThroughCrossScale) {
  BustshotController& s = Bustshot();
  s.SetObjectActive(true);
  s.SetLayers(Names{"body"}, 0.0f, 0, 1);
  s.SetLayers(Names{"wide"}, 0.5f, 0, 1);
  // The factor is the new size over the old: 800 / 400 = 2 across and 800 / 800 = 1 down. The
  // sprite takes the new size at once, so without it the old picture would be stretched to the new
  // width during the fade.
  const Engine::Render::Vector4 scale = Vec(s, "crossscale");
  EXPECT_EQ(scale.x, 2.0f);
  EXPECT_EQ(scale.y, 1.0f);
  EXPECT_EQ(s.transform().Size(), (Engine::Vector2{800.0f, 800.0f}));
  stage_.Seconds(0.6);
  EXPECT_EQ(Vec(s, "crossscale").x, 1.0f);
}

TEST_F(BustshotControllerTest, AnEmptyLayerNameDropsThatLayerAtOnceButKeepsWhatLaterFadesFrom) {
  BustshotController& s = Bustshot();
  s.SetObjectActive(true);
  s.SetLayers(Names{"body", "smile"}, 0.0f, 0, 1);
  s.SetLayers(Names{"body", ""}, 0.5f, 0, 1);
  // The layer goes at once despite the 0.5 s duration, through its visibility and not its texture.
  // The texture stays behind, so a later picture on that layer still fades from smile.
  EXPECT_EQ(Param(s, "tex1visible"), 0.0f);
  ASSERT_TRUE(s.LayerTexture(1).has_value());
  EXPECT_EQ(*s.LayerTexture(1), smile_);
  s.SetLayers(Names{"body", "frown"}, 0.5f, 0, 1);
  EXPECT_EQ(Tex(s, "texback1"), smile_.id);
}

TEST_F(BustshotControllerTest, MissingPicturesLeaveTheSpriteEmptyAndInvisible) {
  BustshotController& s = Bustshot();
  // Names without a picture give a size of 0 and an empty prefix, with no error for the caller to
  // handle.
  s.SetLayers(Names{"nothing", "neither"}, 0.5f, 0, 1);
  EXPECT_EQ(s.transform().Size(), (Engine::Vector2{0.0f, 0.0f}));
  EXPECT_EQ(s.GetWidth(), 0);
  EXPECT_EQ(s.Prefix(0), "");
}

TEST_F(BustshotControllerTest, LayersAreLookedUpInTheNamespacesOfTheLayersBeneathFirst) {
  stage_.textures.Add("chara/body2", 400, 800);
  const Engine::UI::TextureRef archived = stage_.textures.Add("chara/smile", 400, 800);
  BustshotController& s = Bustshot();
  s.SetLayers(Names{"chara/body2", "smile"}, 0.0f, 0, 1);
  EXPECT_EQ(s.Prefix(0), "chara");
  EXPECT_EQ(s.Prefix(1), "chara");
  // Both smile and chara/smile exist. The body came from chara, so that namespace is tried before
  // the plain name and its picture wins.
  EXPECT_EQ(*s.LayerTexture(1), archived);
  // Lists the prefixes of layers 0 and 1; an index past the last layer gives an empty list.
  EXPECT_EQ(s.ExtractDepends(1), (std::vector<std::string>{"chara", "chara"}));
  EXPECT_TRUE(s.ExtractDepends(3).empty());
}

TEST_F(BustshotControllerTest, PivotOffsetsCountFromTheCentreForBustshotsAndTheEdgeForSprites) {
  BustshotController& bustshot = Bustshot();
  BustshotController& sprite = *stage_.manager->GetSprite(0);
  for (BustshotController* s : {&bustshot, &sprite}) s->SetLayers(Names{"body"}, 0.0f, 0, 1);
  // The body is 400 x 800. From the centre, 100 gives 0.5 + 100 / 400 = 0.75; from the edge, 100 /
  // 400 = 0.25. Vertical offsets run down from the top: 0 gives 1, and 800 gives 1 - 800 / 800 =
  // 0.
  EXPECT_FLOAT_EQ(bustshot.CalcPivotX(100), 0.75f);
  EXPECT_FLOAT_EQ(sprite.CalcPivotX(100), 0.25f);
  EXPECT_FLOAT_EQ(bustshot.CalcPivotY(0), 1.0f);
  EXPECT_FLOAT_EQ(sprite.CalcPivotY(800), 0.0f);
  // Without a picture the pivot stays.
  BustshotController& empty = Bustshot(1);
  EXPECT_EQ(empty.CalcPivotX(100), empty.transform().Pivot().x);
}

TEST_F(BustshotControllerTest, PlacementAtDepthFollowsThePerspectiveAndReadsBack) {
  struct Case {
    int x, y, z;
  };
  for (const Case c : {Case{0, 0, 0}, Case{200, -50, 500}, Case{-300, 40, -500}}) {
    BustshotController& s = Bustshot();
    ShowAt(s, {"body"}, c.x, c.y, c.z);
    // Depth scales the position as well as the size, and y changes sign because the given y grows
    // downwards and the local one upwards. The getters undo both, within 1 for rounding to whole
    // units.
    const float scale = StageCoordinates::ScaleForDepth(c.z).x;
    EXPECT_FLOAT_EQ(s.transform().LocalScale().x, scale) << c.z;
    EXPECT_NEAR(s.transform().LocalPosition().x, scale * static_cast<float>(c.x), 1e-3f) << c.z;
    EXPECT_NEAR(s.transform().LocalPosition().y, -scale * static_cast<float>(c.y), 1e-3f) << c.z;
    EXPECT_NEAR(s.GetPositionX(), c.x, 1) << c.z;
    EXPECT_NEAR(s.GetPositionY(), c.y, 1) << c.z;
    EXPECT_EQ(s.SavedDepth(), c.z);
    s.Hide(true);
  }
}

TEST_F(BustshotControllerTest, ShowMovesAndFadesInThenKeepsItsHandle) {
  BustshotController& s = Bustshot();
  Placement at;
  at.ix = -100;
  at.iy = 0;
  // dx is the way to go from the entry point, so the sprite ends at -100 + 300 = 200.
  at.dx = 300;
  at.isSetX = at.isSetY = at.isSetZ = true;
  int continued = 0;
  s.Alpha(0.0f);
  s.Show(Names{"body", "smile"}, at, 0.5f, false, [&] { ++continued; }, 0, 1.0f);
  EXPECT_TRUE(s.IsVisible());
  EXPECT_FLOAT_EQ(s.lastPosition.x, 200.0f);  // the end state is saved before the tween runs
  stage_.Seconds(0.25);
  EXPECT_GT(s.transform().LocalPosition().x, -100.0f);
  EXPECT_LT(s.transform().LocalPosition().x, 200.0f);
  EXPECT_EQ(continued, 0);
  stage_.Seconds(0.4);
  EXPECT_FLOAT_EQ(s.transform().LocalPosition().x, 200.0f);
  EXPECT_FLOAT_EQ(s.Alpha(), 1.0f);
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(s.MovingByLastEvent());  // kept until cleared
  // Clears the handle of a move that has already finished, so the continuation must not run a
  // second time.
  s.LastEventSkip();
  EXPECT_FALSE(s.MovingByLastEvent());
  EXPECT_EQ(continued, 1);
}

TEST_F(BustshotControllerTest, StoppingAMovingSpriteSnapsToItsEndStateAndContinues) {
  BustshotController& s = Bustshot();
  Placement at;
  at.dx = 300;
  at.dy = 100;
  at.isSetX = at.isSetY = at.isSetZ = true;
  int continued = 0;
  s.Show(Names{"body"}, at, 1.0f, false, [&] { ++continued; }, 0, 1.0f);
  stage_.Seconds(0.3);
  // Stopped at 0.3 of the 1 s move. The sprite jumps to the end of it, 300 across and 100 down,
  // and the continuation still runs once, so whoever waits for the move is not left waiting.
  s.StopEvent(true);
  EXPECT_FLOAT_EQ(s.transform().LocalPosition().x, 300.0f);
  EXPECT_FLOAT_EQ(s.transform().LocalPosition().y, -100.0f);
  EXPECT_EQ(continued, 1);
}

TEST_F(BustshotControllerTest, ADeferredShowChangesNothingUntilStarted) {
  struct Starter {
    const char* name;
    void (*start)(BustshotController&);
  };
  // Either call has to start the pending show, so both go through the same checks.
  const Starter starters[] = {
      {"Active", [](BustshotController& s) { s.Active(false); }},
      {"OnMessageShow", [](BustshotController& s) { s.OnMessageShow(); }},
  };
  for (const Starter& starter : starters) {
    BustshotController& s = Bustshot();
    Placement at;
    at.ix = 50;
    at.isSetX = at.isSetY = at.isSetZ = true;
    int continued = 0;
    s.Show(Names{"body"}, at, 0.0f, true, [&] { ++continued; }, 0, 1.0f);
    EXPECT_EQ(continued, 1) << starter.name;  // the script goes on at once
    EXPECT_FALSE(s.IsVisible()) << starter.name;
    EXPECT_FALSE(s.LayerTexture(0).has_value()) << starter.name;
    EXPECT_TRUE(s.isAsync);
    starter.start(s);
    EXPECT_TRUE(s.IsVisible()) << starter.name;
    EXPECT_EQ(s.Image().Texture(), body_) << starter.name;
    EXPECT_FLOAT_EQ(s.transform().LocalPosition().x, 50.0f) << starter.name;
    EXPECT_FALSE(s.isAsync);
    // Hiding also drops the texture, which the next pass needs for its check that nothing is
    // loaded before the start.
    s.Hide(true);
  }
}

TEST_F(BustshotControllerTest, ADeferredEraseWithoutDurationHidesAtOnce) {
  BustshotController& s = Bustshot();
  ShowAt(s, {"body"}, 0, 0);
  int continued = 0;
  // Unlike a deferred show, this does not wait to be started: with no duration it is carried out
  // within the call.
  s.Erase(Placement{}, 0.0f, true, [&] { ++continued; }, 0);
  EXPECT_FALSE(s.IsVisible());
  EXPECT_EQ(continued, 1);
}

TEST_F(BustshotControllerTest, EraseFadesOutThenHidesAndResets) {
  BustshotController& s = Bustshot();
  ShowAt(s, {"body", "smile"}, 100, 0);
  int continued = 0;
  Placement at;
  at.dx = 50;
  s.Erase(at, 0.5f, false, [&] { ++continued; }, 3);
  stage_.Seconds(0.25);
  EXPECT_TRUE(s.IsVisible());
  EXPECT_LT(s.Alpha(), 1.0f);
  stage_.Seconds(0.4);
  EXPECT_FALSE(s.IsVisible());
  EXPECT_EQ(continued, 1);
  // The given order is taken over, while the position returns to the origin and neither the entry
  // at 100 nor the move by 50 survives.
  EXPECT_EQ(s.order, 3);
  EXPECT_FALSE(s.LayerTexture(0).has_value());
  EXPECT_EQ(s.transform().LocalPosition(), (Engine::Vector3{0, 0, 0}));
}

TEST_F(BustshotControllerTest, AShowWithAnEmptyFirstNameAndNoBodyShowsNothingAndContinues) {
  BustshotController& s = Bustshot();
  int continued = 0;
  // An empty first name leaves the body as it is, and here there is none to build on. The call
  // gives up before loading smile and continues at once, without waiting out the 0.5 s.
  s.Show(Names{"", "smile"}, Placement{}, 0.5f, false, [&] { ++continued; }, 0, 1.0f);
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(s.LayerTexture(1).has_value());
}

TEST_F(BustshotControllerTest, WorksTheSameWithoutARenderer) {
  SpriteStage headless(false);
  headless.textures.Add("body", 400, 800);
  BustshotController& s = *headless.manager->GetBustshot(0);
  EXPECT_TRUE(s.Material().IsDefault());
  EXPECT_TRUE(headless.materials.empty());
  int continued = 0;
  s.Show(Names{"body"}, Placement{}, 0.5f, false, [&] { ++continued; }, 0, 1.0f);
  // Longer than the 0.5 s show, whose timing must not depend on a material. The size comes from
  // the picture's own dimensions, so it is right here too.
  headless.Seconds(0.6);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(s.transform().Size(), (Engine::Vector2{400.0f, 800.0f}));
}

}  // namespace
}  // namespace ADV::Stage
