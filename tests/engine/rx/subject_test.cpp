/*
 * Feeds a Subject by hand and checks who hears what, above all when observers subscribe, cancel,
 * end or destroy the subject in the middle of a delivery. Observers are served in subscription
 * order, so the order in which a test subscribes decides which of them has had its turn when a
 * callback acts. An ended subject ignores further calls and gives late subscribers its ending.
 */
#include "engine/rx/subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recorder.h"

namespace Engine::Rx {
namespace {

using Testing::Events;
using Testing::Recorder;

class SubjectTest : public ::testing::Test {
 protected:
  Subject<int> subject_;
  Recorder recorder_;
};

TEST_F(SubjectTest, EveryObserverHearsEachValueInSubscriptionOrder) {
  recorder_.Listen(subject_.AsObservable(), "a:");
  recorder_.Listen(subject_.AsObservable(), "b:");
  EXPECT_TRUE(subject_.HasObservers());
  subject_.OnNext(1);
  subject_.OnCompleted();
  EXPECT_EQ(recorder_.Take(), (Events{"a:1", "b:1", "a:done", "b:done"}));
  EXPECT_FALSE(subject_.HasObservers());
  subject_.OnNext(2);  // after the end: ignored
  recorder_.Listen(subject_.AsObservable(), "late:");
  EXPECT_EQ(recorder_.Take(), (Events{"late:done"}));
}

TEST_F(SubjectTest, ErrorReachesCurrentAndLaterObservers) {
  recorder_.Listen(subject_.AsObservable(), "a:");
  subject_.OnError(Error{"gone"});
  subject_.OnCompleted();  // an ended subject stays ended
  // The error is kept for later subscribers, and the completion sent after it does not replace it.
  recorder_.Listen(subject_.AsObservable(), "late:");
  EXPECT_EQ(recorder_.Take(), (Events{"a:error gone", "late:error gone"}));
}

TEST_F(SubjectTest, CancellingDuringDelivery) {
  Subscription second;
  Subscription first = subject_.AsObservable().Subscribe([&](int v) {
    recorder_.Note("first " + std::to_string(v));
    second.Dispose();  // later in the list: hears nothing of this value
  });
  second = recorder_.Listen(subject_.AsObservable(), "second:");
  Subscription self;
  self = subject_.AsObservable().Subscribe([&](int v) {
    recorder_.Note("self " + std::to_string(v));
    self.Dispose();
  });
  // The order is first, second, self. Value 1 lets first cancel second before its turn, and self
  // hears it before cancelling; value 2 finds first alone.
  subject_.OnNext(1);
  subject_.OnNext(2);
  EXPECT_EQ(recorder_.Take(), (Events{"first 1", "self 1", "first 2"}));
}

// An observer of its own, without a cancelled state: the subject alone must hold it back.
class PlainObserver final : public Observer<int> {
 public:
  explicit PlainObserver(Recorder& recorder) : recorder_(recorder) {}
  void OnNext(const int& value) override { recorder_.Note("plain " + std::to_string(value)); }
  void OnCompleted() override { recorder_.Note("plain done"); }
  void OnError(const Error&) override {}

 private:
  Recorder& recorder_;
};

TEST_F(SubjectTest, CancelledPlainObserverHearsNothingMore) {
  Subscription plain;
  Subscription first = subject_.AsObservable().Subscribe([&](int) { plain.Dispose(); });
  plain = subject_.AsObservable().Subscribe(std::make_shared<PlainObserver>(recorder_));
  subject_.OnNext(1);
  subject_.OnCompleted();
  EXPECT_TRUE(recorder_.events.empty());
}

TEST_F(SubjectTest, SubscribingDuringDeliveryHearsFromTheNextValue) {
  std::vector<Subscription> added;
  Subscription adder = subject_.AsObservable().Subscribe([&](int v) {
    // The guard keeps value 2 from adding another observer. The one added during value 1 is not
    // part of that delivery and starts with 2.
    if (v == 1) added.push_back(recorder_.Listen(subject_.AsObservable(), "new:"));
  });
  subject_.OnNext(1);
  subject_.OnNext(2);
  EXPECT_EQ(recorder_.Take(), (Events{"new:2"}));
}

TEST_F(SubjectTest, SubscribingInsideOnCompletedHearsTheEndAtOnce) {
  subject_.AsObservable().Subscribe({}, [&] {
    recorder_.Note("first done");
    // The subject must already count as ended while it runs completion callbacks: this Listen gets
    // its done inside the call, before the next note.
    recorder_.Listen(subject_.AsObservable(), "inner:");
    recorder_.Note("inner subscribed");
  });
  subject_.OnCompleted();
  EXPECT_EQ(recorder_.Take(), (Events{"first done", "inner:done", "inner subscribed"}));
}

TEST_F(SubjectTest, NestedDeliveryAndEndingInsideDelivery) {
  subject_.AsObservable().Subscribe([&](int v) {
    recorder_.Note("a" + std::to_string(v));
    // Sends 2 before b has had 1. The nested call then completes the subject, so b hears the end
    // first, and both values are dropped for it as the calls unwind.
    if (v == 1) subject_.OnNext(2);
    if (v == 2) subject_.OnCompleted();
  });
  recorder_.Listen(subject_.AsObservable(), "b:");
  subject_.OnNext(1);
  // The second value and the end overtake the first value on its way to b.
  EXPECT_EQ(recorder_.Take(), (Events{"a1", "a2", "b:done"}));
}

TEST(SubjectLifetime, DestroyingTheSubjectDuringDeliveryIsSafe) {
  auto subject = std::make_unique<Subject<int>>();
  Recorder recorder;
  // The subject goes away while its own OnNext is still running, yet b hears 1, so the delivery
  // must not depend on the Subject object staying alive.
  subject->AsObservable().Subscribe([&](int) { subject.reset(); });
  recorder.Listen(subject->AsObservable(), "b:");
  const Observable<int> stream = subject->AsObservable();
  subject->OnNext(1);
  EXPECT_EQ(subject, nullptr);
  EXPECT_EQ(recorder.Take(), (Events{"b:1"}));
  recorder.Listen(stream, "after:");  // the subject is gone: nothing, ever
  EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
}  // namespace Engine::Rx
