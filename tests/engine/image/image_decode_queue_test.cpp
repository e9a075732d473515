// The decode queue: pictures come back on the polling thread in the order they were asked
// for, however the workers finish; failures arrive in their turn with the fallback and a log
// line; cancelled pictures never call back; callbacks may submit more.
#include "engine/image/image_decode_queue.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/image/png_encoder.h"
#include "image_test_support.h"

namespace {

using Engine::DecodeResult;
using Engine::ImageDecodeQueue;
using ImageTest::Bytes;

// A 1280 x 720 PNG of noise: slow to decode next to the small fixtures, so a worker that
// takes it finishes after others that started later.
Bytes SlowPng() {
  Engine::Image image = Engine::MakeImage(1280, 720, {0, 0, 0, 255});
  // A fixed seed gives the same picture on each run.
  std::mt19937 random(7);
  // Overwrites all four channels, alpha too. Noise hardly compresses, so the file stays large.
  for (auto& byte : image.pixels) byte = static_cast<std::uint8_t>(random());
  return Engine::EncodePng(image);
}

// What one callback saw, kept for checking after the queue has run.
struct Delivery {
  std::string name;
  bool ok;
  int width;
  std::thread::id thread;
};

class DecodeQueue : public testing::Test {
 protected:
  // The callback holds a pointer to the fixture. That works because each queue is local to a test
  // body and is gone before the fixture is.
  ImageDecodeQueue::Callback Record(std::string name) {
    return [this, name](DecodeResult&& result) {
      // There is no lock here: this relies on callbacks running on the thread that polls, not on a
      // worker.
      deliveries.push_back({name, result.Ok(), result.image.width, std::this_thread::get_id()});
    };
  }
  // Drives the queue with Poll alone, as a frame loop would, and yields between rounds to let the
  // workers run. It ends when nothing is pending, so a picture that is never delivered would hang
  // the test.
  void PollUntilDone(ImageDecodeQueue& queue) {
    while (queue.Pending() > 0) {
      queue.Poll();
      std::this_thread::yield();
    }
  }

  std::vector<Delivery> deliveries;
};

TEST_F(DecodeQueue, PollDeliversInSubmissionOrderOnThePollingThread) {
  Engine::Log::Capture log;
  // With three workers, the small files can be finished while one worker is still busy with
  // big.png. They must then wait until it has been delivered.
  ImageDecodeQueue queue(3);
  queue.Submit("big.png", SlowPng(), Record("big.png"));
  queue.Submit("rgba.png", ImageTest::ReadFixture("rgba.png"), Record("rgba.png"));
  // Two kinds of failure: bytes that break off within the PNG signature, and no bytes at all,
  // which stands for a file that could not be read.
  queue.Submit("broken.png", Bytes{0x89, 'P', 'N', 'G'}, Record("broken.png"));
  queue.Submit("gone.png", std::nullopt, Record("gone.png"));
  queue.Submit("quadrants.jpg", ImageTest::ReadFixture("quadrants.jpg"), Record("quadrants.jpg"));
  PollUntilDone(queue);

  ASSERT_EQ(deliveries.size(), 5u);
  const std::vector<std::string> order{"big.png", "rgba.png", "broken.png", "gone.png", "quadrants.jpg"};
  const std::vector<bool> ok{true, true, false, false, true};
  // Failed pictures have the width of the fallback image, so a callback gets something to draw in
  // either case.
  const std::vector<int> widths{1280, 3, Engine::kFallbackImageSide, Engine::kFallbackImageSide, 16};
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(deliveries[i].name, order[i]);
    EXPECT_EQ(deliveries[i].ok, ok[i]) << order[i];
    EXPECT_EQ(deliveries[i].width, widths[i]) << order[i];
    EXPECT_EQ(deliveries[i].thread, std::this_thread::get_id()) << order[i];
  }
  // One line for each of the two failures, and none for the pictures that worked.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains("error: cannot decode the image broken.png"));
  EXPECT_TRUE(log.Contains("error: cannot read the image gone.png: no such file"));
}

TEST_F(DecodeQueue, PollWithNothingSubmittedDeliversNothing) {
  ImageDecodeQueue queue;
  EXPECT_EQ(queue.Poll(), 0);
  // Flush has to return at once here instead of waiting for work that will not come.
  EXPECT_EQ(queue.Flush(), 0);
}

TEST_F(DecodeQueue, FlushDeliversEverythingSubmitted) {
  ImageDecodeQueue queue(2);
  for (int i = 0; i < 6; ++i) queue.Submit(std::to_string(i), ImageTest::ReadFixture("grey4.png"), Record(std::to_string(i)));
  // The result is the number of callbacks made. Flush waits for the workers, so no polling loop is
  // needed.
  EXPECT_EQ(queue.Flush(), 6);
  EXPECT_EQ(queue.Pending(), 0u);
  ASSERT_EQ(deliveries.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(deliveries[i].name, std::to_string(i));
}

TEST_F(DecodeQueue, CancelledPicturesNeverCallBack) {
  ImageDecodeQueue queue(2);
  const auto first = queue.Submit("first", SlowPng(), Record("first"));
  const auto second = queue.Submit("second", ImageTest::ReadFixture("rgba.png"), Record("second"));
  const auto third = queue.Submit("third", ImageTest::ReadFixture("rgba.png"), Record("third"));
  // Cancel succeeds at whatever stage the picture is, as long as it has not been delivered.
  EXPECT_TRUE(queue.Cancel(first));  // most likely being decoded now
  EXPECT_TRUE(queue.Cancel(third));  // most likely waiting, or done
  // The ticket was used up by the first cancel.
  EXPECT_FALSE(queue.Cancel(third));
  // Cancelled pictures leave the count at once, even if a worker is still decoding one.
  EXPECT_EQ(queue.Pending(), 1u);
  queue.Flush();
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].name, "second");
  // Too late: the picture has been delivered.
  EXPECT_FALSE(queue.Cancel(second));
}

TEST_F(DecodeQueue, CallbacksMaySubmitAndCancel) {
  ImageDecodeQueue queue;
  ImageDecodeQueue::Ticket later = 0;
  // Takes later by reference, because b's ticket does not exist yet. The callback runs inside
  // Flush, after later has been set.
  queue.Submit("a", ImageTest::ReadFixture("rgba.png"), [&](DecodeResult&&) {
    deliveries.push_back({"a", true, 0, {}});
    // Although b may already be decoded by now, cancelling it here must still stop its delivery.
    queue.Cancel(later);
    queue.Submit("c", ImageTest::ReadFixture("grey4.png"), Record("c"));
  });
  later = queue.Submit("b", ImageTest::ReadFixture("grey4.png"), Record("b"));
  // Also has to deliver c, which is submitted while Flush is running.
  queue.Flush();
  ASSERT_EQ(deliveries.size(), 2u);
  EXPECT_EQ(deliveries[0].name, "a");
  EXPECT_EQ(deliveries[1].name, "c");
}

TEST_F(DecodeQueue, LimitsApplyToLaterSubmissions) {
  ImageDecodeQueue queue;
  queue.Submit("before", ImageTest::ReadFixture("rgba.png"), Record("before"));
  // Each picture keeps the limits in force when it was submitted: the first, 3 x 2 pixels, still
  // passes, while the same file submitted after this line is refused.
  queue.SetLimits({2, 2, 4});
  queue.Submit("after", ImageTest::ReadFixture("rgba.png"), Record("after"));
  // Starts after both submissions, when a worker may already have met the failure. The line still
  // has to appear, so it must be logged on delivery.
  Engine::Log::Capture log;
  queue.Flush();
  ASSERT_EQ(deliveries.size(), 2u);
  EXPECT_TRUE(deliveries[0].ok);
  EXPECT_FALSE(deliveries[1].ok);
  EXPECT_TRUE(log.Contains("after: the header claims 3 x 2 pixels, more than the 2 x 2 allowed"));
}

TEST_F(DecodeQueue, PremultipliesWhenAsked) {
  ImageDecodeQueue queue;
  std::vector<Engine::Image> images;
  // The result arrives as an rvalue, so the callback may move the pixels out instead of copying
  // them.
  const auto keep = [&](DecodeResult&& result) { images.push_back(std::move(result.image)); };
  queue.Submit("straight", ImageTest::ReadFixture("rgba.png"), keep);
  // Like the limits, this holds for pictures submitted from now on; the one already in the queue
  // stays straight.
  queue.SetPremultiply(true);
  queue.Submit("premultiplied", ImageTest::ReadFixture("rgba.png"), keep);
  queue.Flush();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_FALSE(images[0].premultiplied);
  EXPECT_EQ(images[0].PixelAt(1, 0), (ImageTest::Rgba{0, 255, 0, 128}));
  EXPECT_TRUE(images[1].premultiplied);
  // Green is scaled by alpha: 255 * 128 / 255 = 128. Alpha itself stays 128.
  EXPECT_EQ(images[1].PixelAt(1, 0), (ImageTest::Rgba{0, 128, 0, 128}));
}

TEST_F(DecodeQueue, DestroyedWithWorkPendingCallsNothingBack) {
  {
    // The inner scope destroys the queue without a Poll or Flush. Four slow pictures for two
    // workers make it likely that some are being decoded and others still waiting at that moment.
    ImageDecodeQueue queue(2);
    for (int i = 0; i < 4; ++i) queue.Submit("big", SlowPng(), Record("big"));
  }
  // Checked after the destructor has run, so it also shows that destruction does not deliver what
  // is left.
  EXPECT_TRUE(deliveries.empty());
}

}  // namespace
