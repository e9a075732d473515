// The frame beat, on given clock readings: frames are due on a steady beat from the start, a
// late frame is made up by shorter waits after it, and a loop too far behind starts a new beat.
#include "engine/loop/frame_beat.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine {
namespace {

struct Case {
  const char* what;
  std::vector<double> ends;   // when each frame ended
  std::vector<double> waits;  // what the beat says to wait after it
};

TEST(FrameBeat, WaitsTillTheNextFrameIsDueOnTheBeat) {
  const Case cases[] = {
      // Each wait is measured from the beat, so a frame that ended late (the sleep overshot)
      // waits that much less, and the beat does not drift.
      {"on time", {0.004, 0.0142, 0.0251}, {0.006, 0.0058, 0.0049}},
      // 0.013 late: the frames after it start at once until the beat is caught up.
      {"made up", {0.023, 0.026, 0.028}, {0.0, 0.0, 0.002}},
      // 0.05 behind: the beat starts again from 0.06.
      {"too far behind", {0.06, 0.065, 0.077}, {0.0, 0.005, 0.003}},
  };
  for (const Case& c : cases) {
    FrameBeat beat(0.0, 0.01, 0.03);
    for (std::size_t i = 0; i < c.ends.size(); ++i) {
      EXPECT_NEAR(beat.Wait(c.ends[i]), c.waits[i], 1e-9) << c.what << ", frame " << i;
    }
  }
}

}  // namespace
}  // namespace Engine
