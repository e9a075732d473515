// The per-frame path of a stream must not allocate per value: allocation belongs to subscribing.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"
#include "engine/loop/frame_loop.h"
#include "engine/rx/frame_sources.h"
#include "engine/rx/subject.h"

namespace Engine::Rx {
namespace {

using Engine::Testing::AllocationScope;

TEST(RxAllocation, PerFrameChainAllocatesNothingPerValue) {
  FrameLoop loop;
  double sum = 0.0;
  Subscription s = EveryUpdate(loop)
                       .Select([](double t) { return static_cast<float>(t * 2.0); })
                       .Where([](float v) { return v >= 0.0f; })
                       .TakeWhile([](float v) { return v < 1e9f; })
                       .Finally([] {})
                       .Subscribe([&sum](float v) { sum += v; });
  loop.StepFrame();  // warm-up
  // The scope opens after one stepped frame, so building the chain and the first delivery fall
  // outside the count and the thousand frames below are measured alone.
  const AllocationScope scope;
  for (int i = 0; i < 1000; ++i) loop.StepFrame();
  EXPECT_EQ(scope.Count(), 0u);
  // A chain that delivered nothing would also count zero allocations; a positive sum shows that
  // values did get through both filters.
  EXPECT_GT(sum, 0.0);
}

TEST(RxAllocation, SubjectDeliveryAndEndOfFrameDeliveryAllocateNothingPerValue) {
  FrameLoop loop;
  Subject<float> subject;
  int heard = 0;
  Subscription direct =
      subject.AsObservable().Select([](float v) { return v + 1.0f; }).Subscribe([&](float) { ++heard; });
  Subscription late = subject.AsObservable().ObserveOnAfterFrame(loop).Subscribe([&](float) { ++heard; });
  for (int warmUp = 0; warmUp < 2; ++warmUp) {
    subject.OnNext(0.0f);
    loop.StepFrame();
  }
  const AllocationScope scope;
  for (int i = 0; i < 1000; ++i) {
    subject.OnNext(static_cast<float>(i));
    loop.StepFrame();
  }
  EXPECT_EQ(scope.Count(), 0u);
  // Two warm-up rounds and 1000 measured ones, each heard by two subscribers: 1002 * 2 = 2004.
  EXPECT_EQ(heard, 2004);
}

}  // namespace
}  // namespace Engine::Rx
