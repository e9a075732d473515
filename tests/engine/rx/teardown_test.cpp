// A teardown: streams stop where they are, so nothing that would run at their end runs; before
// and after it, ends and cancellations run their actions as in play.
#include "engine/rx/teardown.h"

#include <gtest/gtest.h>

#include "engine/rx/rx.h"
#include "recorder.h"

namespace Engine::Rx {
namespace {

using Testing::Events;
using Testing::Recorder;

// The ways a stream reaches its end while its owner destroys it: its subject ends or fails, or
// its subscription is cancelled; each with a Finally and a DoOnCompleted on the way.
struct EndCase {
  const char* name;
  void (*end)(Subject<int>& subject, Subscription& subscription);
  Events inPlay;  // what is heard when the same end comes outside a teardown
};

class TeardownTest : public ::testing::TestWithParam<EndCase> {
 protected:
  Subscription Listen(Subject<int>& subject) {
    return recorder_.Listen(subject.AsObservable()
                                .DoOnCompleted([this] { recorder_.Note("completed action"); })
                                .Finally([this] { recorder_.Note("finally"); }));
  }
  Subject<int> subject_;
  Recorder recorder_;
};

TEST_P(TeardownTest, NoEndActionRunsDuringATeardownAndAllRunInPlay) {
  Subscription subscription = Listen(subject_);
  {
    Teardown teardown;
    teardown.Start();
    EXPECT_TRUE(Teardown::InProgress());
    subject_.OnNext(1);
    GetParam().end(subject_, subscription);
  }
  EXPECT_FALSE(Teardown::InProgress());
  EXPECT_EQ(recorder_.Take(), Events{}) << GetParam().name;
  EXPECT_FALSE(subject_.HasObservers()) << GetParam().name << ": the observers are let go of";

  Subject<int> again;
  Subscription inPlay = Listen(again);
  GetParam().end(again, inPlay);
  EXPECT_EQ(recorder_.Take(), GetParam().inPlay) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TeardownTest,
    ::testing::Values(
        EndCase{"completed", [](Subject<int>& s, Subscription&) { s.OnCompleted(); },
                Events{"completed action", "done", "finally"}},
        EndCase{"failed", [](Subject<int>& s, Subscription&) { s.OnError(Error{"gone"}); },
                Events{"error gone", "finally"}},
        EndCase{"cancelled", [](Subject<int>&, Subscription& sub) { sub.Dispose(); }, Events{"finally"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Teardown, NestsAndEndsWithItsLastScope) {
  Teardown outer;
  outer.Start();
  {
    Teardown inner;
    inner.Start();
    inner.Start();  // a second start counts once
  }
  EXPECT_TRUE(Teardown::InProgress());
  outer.Finish();
  EXPECT_FALSE(Teardown::InProgress());
}

}  // namespace
}  // namespace Engine::Rx
