// The sound device's capture: what fits is kept in order, what does not is dropped and said so.
#include "engine/audio/audio_capture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using Engine::Audio::AudioCapture;

// One run of calls against a fresh stereo capture, with the frames and the flag it must end on.
struct CaptureCase {
  const char* name;
  std::int64_t capacity;
  std::vector<int> appends;  // frames in each call, numbered on from the last
  std::int64_t kept;
  // True once a frame has been dropped, not when the last slot is taken: ExactlyFull fills 5 of 5
  // and expects false.
  bool full;
};

class AudioCaptureCases : public testing::TestWithParam<CaptureCase> {};

// Every sample carries its own number, running on across calls, so a lost, repeated or reordered
// frame shows up as a wrong value. With capacity 5 and calls of 3 and 3, the blocks hold 0 to 5
// and 6 to 11, and 0 to 9 must remain.
TEST_P(AudioCaptureCases, KeepsTheFirstFramesInOrder) {
  const CaptureCase& c = GetParam();
  AudioCapture capture(c.capacity, 2);
  float next = 0.0f;
  for (int frames : c.appends) {
    std::vector<float> block(std::size_t(frames) * 2);
    std::iota(block.begin(), block.end(), next);
    // Counts samples, not frames: two for each stereo frame.
    next += float(block.size());
    capture.Append(block.data(), frames);
  }
  EXPECT_EQ(capture.Frames(), c.kept);
  EXPECT_EQ(capture.Full(), c.full);
  std::vector<float> expected(std::size_t(c.kept) * 2);
  std::iota(expected.begin(), expected.end(), 0.0f);
  const auto samples = capture.Samples();
  EXPECT_EQ(std::vector<float>(samples.begin(), samples.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Appends, AudioCaptureCases,
    testing::Values(CaptureCase{"RoomToSpare", 8, {3, 2}, 5, false}, CaptureCase{"ExactlyFull", 5, {2, 3}, 5, false},
                    CaptureCase{"TheCallThatOverflowsKeepsWhatFits", 5, {3, 3}, 5, true},
                    CaptureCase{"CallsAfterFullKeepNothing", 4, {4, 2, 2}, 4, true},
                    CaptureCase{"NoRoomAtAll", 0, {1}, 0, true}, CaptureCase{"EmptyCallsChangeNothing", 0, {0, 0}, 0, false},
                    CaptureCase{"ANegativeCapacityIsNone", -3, {2}, 0, true}),
    [](const testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

}  // namespace
