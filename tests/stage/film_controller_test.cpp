// The film: its modes (a colour blended or added, the grey and negative looks on every stage
// material), fading in and out, and flashes.
#include "stage/film_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "stage_fakes.h"

namespace ADV::Stage {
namespace {

using Mode = FilmController::FilmMode;

// A film controller on the fake renderer with two stage materials. The context holds pointers to
// the members above film_, and film_ is declared last so that it is destroyed before them.
class FilmTest : public testing::Test {
 protected:
  FilmTest() {
    context_.loop = &loop_;
    context_.renderer = &renderer_;
    context_.materials = &materials_;
    materials_ = {renderer_.CreateMaterial("background", ""), renderer_.CreateMaterial("sprite", "")};
    film_ = std::make_unique<FilmController>(nodes_.film, context_);
  }
  void Frames(int count) { Testing::DrawnFrames(loop_, count); }
  // The fake answers -1 for a parameter that was never written, so expecting 0 also demands that a
  // 0 was really written to each material.
  void ExpectLooks(float gray, float negative) {
    for (const auto material : materials_) {
      EXPECT_FLOAT_EQ(renderer_.Float(material, "_gray"), gray);
      EXPECT_FLOAT_EQ(renderer_.Float(material, "_negative"), negative);
    }
  }

  Engine::FrameLoop loop_;
  Testing::ParameterRenderer renderer_;
  std::vector<Engine::Render::MaterialId> materials_;
  Testing::StageNodes nodes_;
  StageContext context_;
  std::unique_ptr<FilmController> film_;
};

TEST_F(FilmTest, TimeActsByMode) {
  struct Case {
    Mode mode;
    float t;
    bool imageShown;
    float gray, negative;
  };
  // The rows run on one film in this order, so each also checks what the row before left behind:
  // the Negative row needs the grey of 0.5 from the Monochrome row to be back at 0.
  const Case cases[] = {{Mode::Normal, 0.5f, true, 0, 0},    {Mode::Normal, 0.0f, false, 0, 0},
                        {Mode::Add, 0.25f, true, 0, 0},      {Mode::Monochrome, 0.5f, false, 0.5f, 0},
                        {Mode::Negative, 0.75f, false, 0, 0.75f}, {Mode::Monochrome, 1.0f, false, 1, 0}};
  for (const Case& c : cases) {
    film_->Mode = c.mode;
    film_->Time(c.t);
    EXPECT_EQ(film_->image().Enabled(), c.imageShown);
    if (c.imageShown) EXPECT_FLOAT_EQ(film_->image().Color().a, c.t);
    ExpectLooks(c.gray, c.negative);
    EXPECT_EQ(film_->Time(), c.t);
  }
}

// Each film blend is a program of its own: none is made with the stage, and a film shown before
// any picks its blend shows with the normal one.
TEST_F(FilmTest, TheBlendsAreMadeWhenAFilmFirstShows) {
  // The fake keeps one source per material made, so the size of this map counts creations: 2 from
  // the fixture, and 4 once both film blends exist.
  EXPECT_EQ(renderer_.sources.size(), materials_.size());
  EXPECT_TRUE(film_->NormalMaterial().IsDefault());
  EXPECT_TRUE(film_->AddMaterial().IsDefault());
  // A strength of 0 hides the image, so there is still nothing that needs a blend.
  film_->Time(0.0f);
  EXPECT_EQ(renderer_.sources.size(), materials_.size());
  film_->Time(0.5f);
  EXPECT_FALSE(film_->NormalMaterial().IsDefault());
  EXPECT_EQ(film_->image().Material(), film_->NormalMaterial());
  EXPECT_TRUE(film_->AddMaterial().IsDefault());
  film_->SetMaterial(Mode::Add);
  film_->SetMaterial(Mode::Normal);
  film_->SetMaterial(Mode::Add);
  // Picking Add a second time must reuse its material; otherwise the count would be 5 and not 4.
  EXPECT_EQ(renderer_.sources.size(), materials_.size() + 2);
}

TEST_F(FilmTest, SetMaterialPicksTheBlendForColourModesOnly) {
  film_->SetMaterial(Mode::Add);
  EXPECT_EQ(film_->image().Material(), film_->AddMaterial());
  // The grey look lives on the stage materials and not on the film's image, so the blend picked
  // before stays in place.
  film_->SetMaterial(Mode::Monochrome);
  EXPECT_EQ(film_->image().Material(), film_->AddMaterial());
  film_->SetMaterial(Mode::Normal);
  EXPECT_EQ(film_->image().Material(), film_->NormalMaterial());
  EXPECT_NE(renderer_.sources[film_->AddMaterial().index], renderer_.sources[film_->NormalMaterial().index]);
}

TEST_F(FilmTest, AFilmFadesInStaysAndFadesOut) {
  int done = 0;
  film_->SetFilm({1, 0, 0, 1}, 0.5f, Mode::Normal, [&] { ++done; });
  EXPECT_EQ(film_->Time(), 0.0f);
  // At 60 frames a second the 0.5 s fade takes 30 frames. 16 frames land near the middle, and the
  // wide bounds leave room for the easing curve; 32 in all are enough to finish.
  Frames(16);
  EXPECT_GT(film_->Time(), 0.3f);
  EXPECT_LT(film_->Time(), 0.7f);
  EXPECT_EQ(film_->image().Color().r, 1.0f);
  EXPECT_EQ(film_->image().Color().g, 0.0f);
  Frames(16);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(film_->Time(), 1.0f);
  // Completion does not take the film away: it stays at full strength until Erase is called.
  Frames(30);
  EXPECT_EQ(film_->Time(), 1.0f);
  film_->Erase(0.5f, [&] { ++done; });
  Frames(32);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(film_->Time(), 0.0f);
  EXPECT_FALSE(film_->image().Enabled());
}

TEST_F(FilmTest, MonochromeReachesEveryStageMaterialAndErasingGivesColourBack) {
  film_->SetFilm({1, 1, 1, 1}, 0, Mode::Monochrome, {});
  ExpectLooks(1, 0);
  // The context points at this very vector, so a material added here is seen without telling the
  // film about it.
  materials_.push_back(renderer_.CreateMaterial("later sprite", ""));
  film_->Time(film_->Time());  // a sprite made later shares the look at the next write
  ExpectLooks(1, 0);
  film_->Erase(0, {});
  ExpectLooks(0, 0);
}

TEST_F(FilmTest, AColourFilmClearsTheLooks) {
  film_->SetFilm({1, 1, 1, 1}, 0, Mode::Negative, {});
  ExpectLooks(0, 1);
  film_->SetFilm({0, 0, 0, 1}, 0, Mode::Normal, {});
  ExpectLooks(0, 0);
  EXPECT_TRUE(film_->image().Enabled());
}

TEST_F(FilmTest, ZeroAndBrokenDurationsCompleteAtOnce) {
  // NaN compares false with everything, so a check such as d <= 0 alone would let it through into
  // the timing.
  for (const float d : {0.0f, -1.0f, std::nanf(""), -std::numeric_limits<float>::infinity()}) {
    int done = 0;
    film_->SetFilm({1, 1, 1, 1}, d, Mode::Add, [&] { ++done; });
    // No frame runs in this test, so the callback must have been called before SetFilm returned.
    EXPECT_EQ(done, 1) << d;
    EXPECT_EQ(film_->Time(), 1.0f) << d;
    film_->Erase(d, [&] { ++done; });
    EXPECT_EQ(done, 2) << d;
    EXPECT_EQ(film_->Time(), 0.0f) << d;
  }
}

TEST_F(FilmTest, FlashesRepeatAndContinueAtTheLast) {
  // Defaults: two white flashes 0.1 s apart; the script goes on at the second.
  int done = 0;
  std::vector<float> strengths;
  // A repeat of 1 means one flash more than the first. At 60 frames a second 0.1 s is 6 frames:
  // the first flash is full at frame 1, the callback comes at frame 6 and the second flash is full
  // at frame 7.
  film_->Flash(1, 0.1f, {1, 1, 1, 1}, Mode::Normal, [&] { ++done; });
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    strengths.push_back(film_->Time());
  }
  EXPECT_EQ(done, 0);
  EXPECT_EQ(strengths[0], 1.0f);  // full at once, then fading
  EXPECT_LT(strengths[4], strengths[1]);
  Frames(1);
  EXPECT_EQ(done, 1);
  Frames(1);
  EXPECT_EQ(film_->Time(), 1.0f);  // the last flash runs on after the script went on
  Frames(10);
  EXPECT_EQ(film_->Time(), 0.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(FilmTest, FlashCountsAndIntervalsThatAreNotSensibleEndQuickly) {
  struct Case {
    int repeat;
    float interval;
    int framesAtMost;
  };
  // A repeat of 0 or less allows no frames, so the callback has to come from within Flash. With an
  // interval that is zero, negative or NaN the limit is one frame per flash: a repeat of 3 gives 4
  // flashes and so 4 frames.
  for (const Case c : {Case{0, 0.1f, 0}, Case{-5, 0.1f, 0}, Case{3, 0.0f, 4}, Case{2, -1.0f, 3},
                       Case{2, std::nanf(""), 3}}) {
    int done = 0;
    film_->Flash(c.repeat, c.interval, {1, 1, 1, 1}, Mode::Add, [&] { ++done; });
    for (int i = 0; i < c.framesAtMost && done == 0; ++i) Frames(1);
    EXPECT_EQ(done, 1) << c.repeat << " " << c.interval;
    Frames(10);  // the last fade runs on
    EXPECT_EQ(film_->Time(), 0.0f);
  }
}

TEST_F(FilmTest, WithoutARendererTheFilmStillTimes) {
  context_.renderer = nullptr;
  context_.materials = nullptr;
  FilmController bare(nodes_.film, context_);
  int done = 0;
  // Monochrome normally writes to the stage materials. With none to write to, the fade must still
  // run its 6 frames, call back and keep the grey value for Gray() to report.
  bare.SetFilm({0, 0, 0, 1}, 0.1f, Mode::Monochrome, [&] { ++done; });
  Frames(8);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(bare.Gray(), 1.0f);
}

}  // namespace
}  // namespace ADV::Stage
