/*
 * Checks how a font set is put together from a list of paths and how it picks a face for a
 * character. The path functions decide the order, loading keeps the files it can read in that
 * order, and a face number is a position among the loaded faces, so order is what decides
 * fallback. Tests that name font files check that they are installed before they load anything,
 * since a missing font should skip a test and not fail it.
 */
#include "engine/text/font_set.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "font_fixtures.h"

namespace Engine::Text {
namespace {

using Testing::kDejaVuSans;
using Testing::kIpaGothic;
using Testing::kVlGothic;

TEST(FontSet, DefaultsAreDebiansJapaneseGothicsInOrder) {
  ADVPLAY_REQUIRE_FONTS(kIpaGothic, kVlGothic);
  const std::vector<std::string> paths = FontSet::DefaultPaths();
  ASSERT_GE(paths.size(), 2u);
  EXPECT_EQ(std::filesystem::path(paths[0]).filename(), "ipag.ttf");
  EXPECT_EQ(std::filesystem::path(paths[1]).filename(), "VL-Gothic-Regular.ttf");
}

TEST(FontSet, AGamesOwnFontComesFirstWithTheDefaultsBehind) {
  ADVPLAY_REQUIRE_FONTS(kIpaGothic, kVlGothic, kDejaVuSans);
  const std::vector<std::string> paths = FontSet::PathsFor(kDejaVuSans);
  ASSERT_GE(paths.size(), 3u);
  EXPECT_EQ(paths[0], kDejaVuSans);
  // The game's font is put in front once and is not listed again among the defaults behind it.
  EXPECT_EQ(std::count(paths.begin(), paths.end(), kDejaVuSans), 1);
  EXPECT_EQ(FontSet::PathsFor(""), FontSet::DefaultPaths());
  // A game font that cannot be read leaves the defaults to draw everything.
  const auto fonts = Testing::LoadFonts(FontSet::PathsFor("/nonexistent/game.ttf"));
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->Path(0), FontSet::DefaultPaths()[0]);
}

TEST(FontSet, UnreadableFilesAreLeftOutAndOnlyNoneReadableFails) {
  ADVPLAY_REQUIRE_FONTS(kIpaGothic);
  // The font is second in the list, yet it becomes face 0: numbers count the faces that loaded,
  // not the paths asked for. /etc/hostname stands for a file that is there but holds no font.
  const FontLoadResult some = FontSet::Load({"/nonexistent/game-font.ttf", kIpaGothic, "/etc/hostname"});
  ASSERT_NE(some.fonts, nullptr);
  EXPECT_EQ(some.fonts->FaceCount(), 1);
  EXPECT_EQ(some.fonts->Path(0), kIpaGothic);

  const FontLoadResult none = FontSet::Load({"/nonexistent/a.ttf"});
  EXPECT_EQ(none.fonts, nullptr);
  EXPECT_FALSE(none.error.empty());
  EXPECT_EQ(FontSet::Load({}).fonts, nullptr);
}

struct FallbackCase {
  const char* name;
  std::vector<std::string> fonts;
  char32_t character;
  int face;
};

class FontFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

// A game's Latin-only font first: kana fall to the Japanese font; a letter the Japanese gothic
// lacks falls to the second Debian font; a character nobody has stays with the first.
TEST_P(FontFallbackTest, PicksTheFirstFaceThatHasTheGlyph) {
  // The macro returns from the test body, so the first missing font ends the loop and the test
  // together.
  for (const std::string& path : GetParam().fonts) ADVPLAY_REQUIRE_FONTS(path);
  const auto fonts = Testing::LoadFonts(GetParam().fonts);
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->FaceFor(GetParam().character), GetParam().face);
}

// A miss gives face 0, the same answer as a hit in the first font, so FaceFor alone cannot tell
// whether a character can be drawn; Covers can. U+011E has to reach face 1 because the IPA gothic
// has no glyph for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontFallbackTest,
    ::testing::Values(FallbackCase{"LatinInGameFont", {kDejaVuSans, kIpaGothic}, U'a', 0},
                      FallbackCase{"KanaFromJapaneseFont", {kDejaVuSans, kIpaGothic}, U'あ', 1},
                      FallbackCase{"KanjiFromJapaneseFont", {kDejaVuSans, kIpaGothic}, U'漢', 1},
                      FallbackCase{"KanaInGothic", {kIpaGothic, kVlGothic}, U'あ', 0},
                      FallbackCase{"LetterGothicLacks", {kIpaGothic, kVlGothic}, U'\u011E', 1},
                      FallbackCase{"NobodyHasIt", {kIpaGothic, kVlGothic}, U'\U0010FFFD', 0}),
    [](const auto& info) { return info.param.name; });

TEST(FontSet, DefaultSetDrawsEveryCharacterOfAJapaneseLine) {
  const auto fonts = Testing::LoadFonts(FontSet::DefaultPaths());
  // Skipping on a failed load, not on named files, lets the test run with whichever default fonts
  // are there.
  if (!fonts) GTEST_SKIP() << "no Debian Japanese font installed";
  const std::u32string line = U"「今日は、いい天気ですね。」ラーメンを食べよう！Ğµ…①";
  for (char32_t c : line) EXPECT_TRUE(fonts->Covers(c)) << "U+" << std::hex << static_cast<std::uint32_t>(c);
  EXPECT_FALSE(fonts->Covers(U'\U0010FFFD'));
}

}  // namespace
}  // namespace Engine::Text
