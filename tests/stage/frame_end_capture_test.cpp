// The capture's timing: whenever it is asked for, the grab happens at the second end of a drawn
// frame from then, once, and the capture says it waits until then; without a grab the same
// moment brings an invalid texture.
#include "stage/frame_end_capture.h"

#include <gtest/gtest.h>

#include <optional>

namespace ADV::Stage {
namespace {

enum class AskedIn { BetweenFrames, LogicalFrame, EndOfFrame };

TEST(FrameEndCapture, GrabsAtTheSecondEndOfFrame) {
  for (const AskedIn asked : {AskedIn::BetweenFrames, AskedIn::LogicalFrame, AskedIn::EndOfFrame}) {
    for (const bool drawn : {true, false}) {
      Engine::FrameLoop loop;
      int grabs = 0;
      FrameEndCapture capture(loop, drawn ? FrameEndCapture::Grab([&] {
        ++grabs;
        return Engine::Render::TextureId{7, 1};
      })
                                          : FrameEndCapture::Grab());
      std::optional<Engine::Render::TextureId> got;
      int endsSeen = 0;
      auto ask = [&] { capture.Capture([&](Engine::Render::TextureId id) { got = id; }); };
      Engine::UpdateHandle update = loop.AddUpdate([&] {
        if (asked == AskedIn::LogicalFrame && loop.FrameCount() == 1) ask();
      });
      Engine::UpdateHandle end = loop.AddEndOfFrameUpdate([&] {
        ++endsSeen;
        if (asked == AskedIn::EndOfFrame && loop.FrameCount() == 1) ask();
      });
      if (asked == AskedIn::BetweenFrames) ask();
      // Asked at the end of frame 1, that end still counts: the frame has been drawn by then.
      const int expectedAt = 2;
      for (int frame = 1; frame <= 5; ++frame) {
        loop.StepFrame();
        EXPECT_EQ(got.has_value(), frame >= expectedAt) << static_cast<int>(asked) << " frame " << frame;
        // Until its grab the capture says it waits: a loop running frames ahead then draws.
        EXPECT_EQ(capture.WaitsForFrameEnd(), !got.has_value()) << static_cast<int>(asked) << " frame " << frame;
      }
      EXPECT_EQ(grabs, drawn ? 1 : 0);
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(got->Valid(), drawn);
    }
  }
}

}  // namespace
}  // namespace ADV::Stage
