// The character tables: pictures by name, voices by pattern, the usable touch pressure, and the
// instance's lifetime.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "persist/definitions.h"

namespace {

// The tests build Definitions from small tables and query them by character name, voice file name
// or touch state. The tables run in parallel: a position in the name list selects the picture, and
// the position of a matching voice pattern is the character number returned. Touch queries go
// through an object the test controls, and the last test follows the shared instance pointer as
// objects come and go.
DefinitionsConfig Characters() {
  DefinitionsConfig config;
  config.characterNameNumberList = {"Aoi", "Ren", "Mio", "Sora"};
  config.characterSpriteList = {"face_aoi", "", "face_mio"};  // Ren has none, Sora is beyond the list
  config.characterVoiceName = {"^aoi_", "", "^(mio|m)_", "voice_[0-9]+"};
  config.characterFlagNumberList = {10, 11, 12, 13};
  return config;
}

TEST(Definitions, FindsTheCharacterPicture) {
  const Definitions definitions(Characters());
  EXPECT_EQ(definitions.GetCharacterSprite("Aoi").value_or("<none>"), "face_aoi");
  EXPECT_EQ(definitions.GetCharacterSprite("Mio").value_or("<none>"), "face_mio");
  EXPECT_FALSE(definitions.GetCharacterSprite("Ren"));
  EXPECT_FALSE(definitions.GetCharacterSprite("Sora"));
  EXPECT_FALSE(definitions.GetCharacterSprite("Nobody"));
  EXPECT_FALSE(definitions.GetCharacterSprite(""));
}

// A pattern may match in the middle of a name, as "x_voice_12" shows, unless it starts with "^".
// Case matters, and no match gives -1.
TEST(Definitions, NumbersVoicesByTheFirstMatchingPattern) {
  const Definitions definitions(Characters());
  struct Case {
    const char* file;
    int number;
  };
  const Case cases[] = {
      {"aoi_0001", 0}, {"m_0002", 2},  {"mio_voice_7", 2},  // matches 2 and 3: the first wins
      {"x_voice_12", 3}, {"ren_0001", -1},                   // the empty pattern matches nothing
      {"AOI_0001", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(definitions.GetCharacterNo(c.file), c.number) << c.file;
}

// The broken pattern keeps its place in the table, so ".*" still answers with 1, not 0. The
// capture starts before the constructor because the report is made there.
TEST(Definitions, APatternThatDoesNotCompileIsReportedAndNeverMatches) {
  DefinitionsConfig config;
  config.characterVoiceName = {"(unclosed", ".*"};
  Engine::Log::Capture log;
  const Definitions definitions(config);
  EXPECT_TRUE(log.Contains("game.json: error: definitions.characterVoiceName[0]")) << log.Lines()[0];
  EXPECT_EQ(definitions.GetCharacterNo("(unclosed"), 1);
}

// The touch index is ignored: every touch returns the same point.
class FakeTouches : public ITouchState {
 public:
  int count = 0;
  bool supported = true;
  TouchPoint first;
  int TouchCount() const override { return count; }
  bool PressureSupported() const override { return supported; }
  TouchPoint Touch(int) const override { return first; }
};

TEST(Definitions, UsesTouchPressureOnlyWhenItIsReal) {
  struct Case {
    int count;
    bool supported;
    bool direct;
    float pressure;
    bool usable;
  };
  // For a single direct touch, pressure near 1.0 does not count: 1.0 and 1.05 are refused, 0.9 and
  // 1.1 accepted. An indirect touch is accepted even at 1.0.
  const Case cases[] = {
      {0, true, true, 0.5f, false},  {1, false, true, 0.5f, false}, {1, true, true, 1.0f, false},
      {1, true, true, 1.05f, false}, {1, true, true, 0.9f, true},   {1, true, true, 1.1f, true},
      {2, true, true, 0.3f, true},   {1, true, false, 1.0f, true},
  };
  FakeTouches touches;
  // The object holds a pointer to the fake, so each change in the loop is seen by the next query.
  Definitions definitions(DefinitionsConfig{}, &touches);
  for (const Case& c : cases) {
    touches.count = c.count;
    touches.supported = c.supported;
    touches.first = {c.direct, c.pressure};
    EXPECT_EQ(definitions.CanUseForceTouch(), c.usable) << c.count << c.supported << c.direct << c.pressure;
  }
  definitions.TouchState(nullptr);
  EXPECT_FALSE(definitions.CanUseForceTouch());
}

TEST(Definitions, InstanceIsTheLiveObject) {
  EXPECT_EQ(Definitions::Instance(), nullptr);
  {
    const Definitions first(DefinitionsConfig{});
    EXPECT_EQ(Definitions::Instance(), &first);
    {
      const Definitions second(DefinitionsConfig{});
      // The newest object takes over the pointer. Its destruction leaves null and does not restore
      // the first, although that one is still alive.
      EXPECT_EQ(Definitions::Instance(), &second);
    }
    EXPECT_EQ(Definitions::Instance(), nullptr);
  }
  EXPECT_EQ(Definitions::Instance(), nullptr);
}

}  // namespace
