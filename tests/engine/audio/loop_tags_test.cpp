// Loop sections from LOOPSTART / LOOPLENGTH / LOOPEND comments, against a file of 10,000
// samples: what marks a loop, and what must give none (with a message) instead.
#include "engine/audio/loop_tags.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"

namespace {

using Engine::Audio::LoopSection;
using Engine::Audio::LoopTagReader;

struct TagCase {
  std::vector<std::string_view> comments;
  std::optional<LoopSection> expected;
  bool logged;
};

TEST(LoopTags, SectionsFromComments) {
  constexpr std::int64_t kFileFrames = 10000;
  const TagCase cases[] = {
      {{"TITLE=x", "LOOPSTART=1000", "LOOPLENGTH=5000"}, LoopSection{1000, 5000}, false},
      {{"loopstart=1000", "LoopLength=5000"}, LoopSection{1000, 5000}, false},
      {{"LOOPSTART=2000", "LOOPEND=8000"}, LoopSection{2000, 6000}, false},
      {{"LOOPSTART= 2000 "}, LoopSection{2000, 8000}, false},                   // to the end of the file
      {{"LOOPSTART=0", "LOOPLENGTH=10000"}, LoopSection{0, 10000}, false},
      {{"LOOPSTART=6000", "LOOPLENGTH=9000"}, LoopSection{6000, 4000}, true},   // cut at the end
      {{"TITLE=x", "ARTIST=y"}, std::nullopt, false},                           // no tags: no message
      {{"LOOPSTART=10000", "LOOPLENGTH=10"}, std::nullopt, true},               // starts at the end
      {{"LOOPSTART=999999", "LOOPLENGTH=10"}, std::nullopt, true},              // beyond the end
      {{"LOOPSTART=100", "LOOPLENGTH=0"}, std::nullopt, true},
      {{"LOOPSTART=5000", "LOOPEND=4000"}, std::nullopt, true},
      {{"LOOPSTART=-5", "LOOPLENGTH=100"}, std::nullopt, true},
      {{"LOOPSTART=abc", "LOOPLENGTH=100"}, LoopSection{0, 100}, false},        // an unreadable start is 0
  };
  for (const TagCase& c : cases) {
    Engine::Log::Capture log;
    const auto section = LoopTagReader::Section(LoopTagReader::Read(c.comments), kFileFrames, "music.ogg");
    const std::string label = std::string(c.comments.front()) + (c.comments.size() > 1 ? " " + std::string(c.comments[1]) : "");
    ASSERT_EQ(section.has_value(), c.expected.has_value()) << label;
    if (section) {
      EXPECT_EQ(section->start, c.expected->start) << label;
      EXPECT_EQ(section->length, c.expected->length) << label;
    }
    EXPECT_EQ(!log.Lines().empty(), c.logged) << label;
    if (c.logged) EXPECT_TRUE(log.Contains("music.ogg")) << label;
  }
}

TEST(LoopTags, UnknownLengthKeepsTheTaggedSection) {
  const std::vector<std::string_view> comments{"LOOPSTART=500", "LOOPLENGTH=700"};
  const auto section = LoopTagReader::Section(LoopTagReader::Read(comments), -1, "stream.ogg");
  ASSERT_TRUE(section);
  EXPECT_EQ(section->start, 500);
  EXPECT_EQ(section->length, 700);
}

}  // namespace
