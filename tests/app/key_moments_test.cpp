// The report's choice of key moments: scenes and choices first, thinned when there are too
// many and topped up with messages when there are too few, spread over the run, and never
// more pictures held than a small bound however long the game is.
#include "app/key_moments.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using App::KeyMoments;
using Kind = KeyMoments::Kind;

struct Offered {
  int taken = 0;  // offers answered with "take a picture now"
  KeyMoments moments;
};

// `pattern`: one letter a frame, frames counted from 1: S scene, C choice, M message, . nothing.
Offered Play(const std::string& pattern) {
  Offered out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '.') continue;
    const Kind kind = c == 'S' ? Kind::Scene : c == 'C' ? Kind::Choice : Kind::Message;
    out.taken += out.moments.Offer({static_cast<std::int64_t>(i + 1), kind, std::string(1, c)}) ? 1 : 0;
  }
  return out;
}

std::string Frames(const std::vector<KeyMoments::Moment>& chosen) {
  std::string text;
  for (const auto& m : chosen) text += (text.empty() ? "" : " ") + std::to_string(m.frame) + m.what;
  return text;
}

struct ChoiceCase {
  const char* name;
  const char* pattern;
  const char* chosen;  // frame and letter of each chosen moment
};

class KeyMomentChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(KeyMomentChoice, Chosen) {
  EXPECT_EQ(Frames(Play(GetParam().pattern).moments.Chosen()), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Games, KeyMomentChoice,
    testing::Values(
        // Four or more key moments: the messages between them never make it in.
        ChoiceCase{"EnoughKeys", "SMMCMSMMC", "1S 4C 6S 9C"},
        // Too few: the gap is filled with messages spread over the run.
        ChoiceCase{"TopUpWithMessages", "SMMMMMMMMC", "1S 2M 9M 10C"},
        ChoiceCase{"OnlyMessages", "MMMMMMMM", "1M 3M 5M 8M"},
        ChoiceCase{"FewerMomentsThanPictures", "M.S", "1M 3S"},
        ChoiceCase{"Nothing", "....", ""},
        // More than eight: eight spread over the run, the first and the last among them.
        ChoiceCase{"TooManyKeys", "SSSSSSSSSSSC", "1S 2S 4S 5S 7S 8S 10S 12C"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyMoments, AMessageIsNoLongerPicturedOnceTheKeysAreEnough) {
  Offered game = Play("SSSS");
  EXPECT_FALSE(game.moments.Offer({5, Kind::Message, "M"}));
  EXPECT_TRUE(game.moments.Offer({6, Kind::Choice, "C"}));
}

TEST(KeyMoments, ALongGameHoldsFewPicturesAndStillSpreadsThem) {
  const Offered game = Play(std::string(5000, 'S'));
  // Each halving of the rate costs eight more pictures: ten times the game, some 27 more.
  EXPECT_LE(game.taken, 100);
  EXPECT_LE(Play(std::string(50000, 'S')).taken - game.taken, 40);
  const std::vector<KeyMoments::Moment> chosen = game.moments.Chosen();
  ASSERT_EQ(chosen.size(), KeyMoments::kMost);
  EXPECT_EQ(chosen.front().frame, 1);
  EXPECT_GT(chosen.back().frame, 4000) << "the end of the game is in the picture too";
  for (std::size_t i = 1; i < chosen.size(); ++i) {
    EXPECT_GT(chosen[i].frame - chosen[i - 1].frame, 300) << "spread, not bunched at " << i;
  }
}

TEST(KeyMoments, EveryChosenMomentWasPictured) {
  // A picture that was not taken when offered cannot be chosen later.
  KeyMoments moments;
  std::vector<std::int64_t> pictured;
  for (std::int64_t frame = 1; frame <= 300; ++frame) {
    const Kind kind = frame % 7 == 0 ? Kind::Scene : Kind::Message;
    if (moments.Offer({frame, kind, ""})) pictured.push_back(frame);
  }
  for (const auto& moment : moments.Chosen()) {
    EXPECT_NE(std::find(pictured.begin(), pictured.end(), moment.frame), pictured.end()) << moment.frame;
  }
}

}  // namespace
