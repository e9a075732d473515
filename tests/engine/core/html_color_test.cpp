// Colours in web notation: the hex forms, the names, and what is refused.
#include "engine/core/html_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

struct ColorCase {
  const char* text;
  // Empty means that the text must be refused.
  std::optional<Engine::Color> expected;
};

// Turns a byte into a colour part between 0 and 1, so k(0x88) is 136 / 255, about 0.533.
constexpr float k(int v) { return static_cast<float>(v) / 255.0f; }

class HtmlColorParse : public testing::TestWithParam<ColorCase> {};

TEST_P(HtmlColorParse, GivesTheColourOrNothing) {
  const std::optional<Engine::Color> parsed = Engine::HtmlColor::Parse(GetParam().text);
  // Has to be an assertion that stops the test, since the lines below read both values. When both
  // are empty the early return ends the case as passed.
  ASSERT_EQ(parsed.has_value(), GetParam().expected.has_value()) << GetParam().text;
  if (!parsed) return;
  const Engine::Color& e = *GetParam().expected;
  // One step of a byte is about 0.0039, so this tolerance absorbs rounding but never a wrong
  // digit.
  EXPECT_NEAR(parsed->r, e.r, 1e-6f) << GetParam().text;
  EXPECT_NEAR(parsed->g, e.g, 1e-6f) << GetParam().text;
  EXPECT_NEAR(parsed->b, e.b, 1e-6f) << GetParam().text;
  EXPECT_NEAR(parsed->a, e.a, 1e-6f) << GetParam().text;
}

// In the short forms each digit is doubled: #F80 reads as FF, 88, 00, so its green is 136, while
// #ff8000 has 128. A fourth digit or pair is alpha, which is 1 when left out. Among the refused,
// "#-10000" has the right length but a sign that a general number parser might accept, "aliceblu"
// is only the beginning of a name, and "zzz" sorts behind the whole table. Spaces are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Forms, HtmlColorParse,
    testing::Values(ColorCase{"#FF0000", Engine::Color{1, 0, 0, 1}}, ColorCase{"#ff8000", Engine::Color{1, k(128), 0, 1}},
                    ColorCase{"#F80", Engine::Color{1, k(0x88), 0, 1}},
                    ColorCase{"#F808", Engine::Color{1, k(0x88), 0, k(0x88)}},
                    ColorCase{"#12345678", Engine::Color{k(0x12), k(0x34), k(0x56), k(0x78)}},
                    ColorCase{"#00000000", Engine::Color{0, 0, 0, 0}},
                    ColorCase{"red", Engine::Color{1, 0, 0, 1}}, ColorCase{"RED", Engine::Color{1, 0, 0, 1}},
                    ColorCase{"CornflowerBlue", Engine::Color{k(0x64), k(0x95), k(0xED), 1}},
                    ColorCase{"aliceblue", Engine::Color{k(0xF0), k(0xF8), k(0xFF), 1}},  // first of the table
                    ColorCase{"yellowgreen", Engine::Color{k(0x9A), k(0xCD), k(0x32), 1}},  // last
                    ColorCase{"grey", Engine::Color{k(128), k(128), k(128), 1}},
                    ColorCase{"rebeccapurple", Engine::Color{k(0x66), k(0x33), k(0x99), 1}},
                    ColorCase{"transparent", Engine::Color{0, 0, 0, 0}},
                    // Refused: wrong lengths, bad digits, unknown names, decorations.
                    ColorCase{"", std::nullopt}, ColorCase{"#", std::nullopt}, ColorCase{"#FF", std::nullopt},
                    ColorCase{"#FFFFF", std::nullopt}, ColorCase{"#FFFFFFF", std::nullopt},
                    ColorCase{"#FFFFFFFFF", std::nullopt}, ColorCase{"#GG0000", std::nullopt},
                    ColorCase{"#-10000", std::nullopt}, ColorCase{"FF0000", std::nullopt},
                    ColorCase{"bg_station", std::nullopt}, ColorCase{" red", std::nullopt},
                    ColorCase{"red ", std::nullopt}, ColorCase{"aliceblu", std::nullopt},
                    ColorCase{"zzz", std::nullopt}));

// Only names are sampled here, not their colours: a name that the search misses comes back empty.
// The first and last entries are covered by the cases above.
TEST(HtmlColorNames, EveryStandardNameIsKnownAndOpaque) {
  // A sample across the alphabet catches a table that is out of order (the lookup searches it).
  const char* names[] = {"aqua",      "beige",         "chartreuse", "darkslategray", "firebrick", "gainsboro",
                         "honeydew",  "indigo",        "khaki",      "lavenderblush", "lightgoldenrodyellow",
                         "mediumspringgreen", "navajowhite", "oldlace", "papayawhip", "rosybrown", "seashell",
                         "thistle",   "violet",        "wheat",      "whitesmoke",    "yellow"};
  for (const char* name : names) {
    const auto parsed = Engine::HtmlColor::Parse(name);
    ASSERT_TRUE(parsed.has_value()) << name;
    // An exact comparison works because full alpha is precisely 1. "transparent" is left out of
    // the list, being a name with alpha 0.
    EXPECT_EQ(parsed->a, 1.0f) << name;
  }
}

}  // namespace
