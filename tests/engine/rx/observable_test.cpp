/*
 * Exercises sources, operators and subscription handles without a frame loop: values come from
 * instant sources or from a Subject fed by hand. The tables run the same feeding steps over
 * several operators or endings, and the subject's HasObservers shows whether a finished chain has
 * released its source. The later tests follow the handle: copies share one subscription, dropping
 * a handle leaves the stream running, and the callbacks are freed once the stream ends or its
 * source is gone.
 */
#include "engine/rx/observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/rx/combine_operators.h"
#include "engine/rx/sources.h"
#include "engine/rx/subject.h"
#include "recorder.h"

namespace Engine::Rx {
namespace {

using Testing::Events;
using Testing::Recorder;

TEST(ObservableSources, ReturnAndEmptyDeliverInsideSubscribe) {
  Recorder recorder;
  const Subscription one = recorder.Listen(Return(5));
  EXPECT_EQ(recorder.Take(), (Events{"5", "done"}));
  EXPECT_TRUE(one.IsDisposed());  // ended by itself
  recorder.Listen(Empty<int>());
  EXPECT_EQ(recorder.Take(), (Events{"done"}));
  recorder.Listen(Observable<int>());  // no source at all
  EXPECT_EQ(recorder.Take(), (Events{"done"}));
}

TEST(ObservableSources, NeverStaysQuietUntilCancelled) {
  Recorder recorder;
  Subscription never = recorder.Listen(Never<int>());
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_FALSE(never.IsDisposed());
  never.Dispose();
  EXPECT_TRUE(never.IsDisposed());
  EXPECT_TRUE(recorder.events.empty());
}

TEST(ObservableSources, DeferBuildsAStreamPerSubscription) {
  int built = 0;
  // The factory runs again for the second subscriber, which therefore gets 2 instead of sharing
  // the first stream's 1.
  const Observable<int> deferred = Defer([&built] { return Return(++built); });
  EXPECT_EQ(built, 0);  // nothing until someone subscribes
  Recorder recorder;
  recorder.Listen(deferred);
  recorder.Listen(deferred);
  EXPECT_EQ(recorder.Take(), (Events{"1", "done", "2", "done"}));
}

// One row of the operator table: apply wraps the fed subject, and whatever types it passes through
// must end in int so that one loop serves all rows.
struct OperatorCase {
  const char* name;
  std::function<Observable<int>(const Observable<int>&)> apply;
  Events expected;          // after feeding 1..6 and then completing
  bool stillListening;      // whether the subject has observers after the sixth value
};

TEST(ObservableOperators, FilterAndMapOnAFedStream) {
  const OperatorCase cases[] = {
      {"Select", [](const Observable<int>& s) { return s.Select([](int v) { return v * 10; }); },
       {"10", "20", "30", "40", "50", "60", "done"}, true},
      {"Where", [](const Observable<int>& s) { return s.Where([](int v) { return v % 2 == 0; }); },
       {"2", "4", "6", "done"}, true},
      {"TakeWhile drops the failing value and lets go",
       [](const Observable<int>& s) { return s.TakeWhile([](int v) { return v < 4; }); }, {"1", "2", "3", "done"},
       false},
      {"Take", [](const Observable<int>& s) { return s.Take(2); }, {"1", "2", "done"}, false},
      {"Take 0 completes without subscribing", [](const Observable<int>& s) { return s.Take(0); }, {"done"}, false},
      {"Select to another type and back",
       [](const Observable<int>& s) {
         // The type changes inside the chain: 1 becomes "1!", whose size is 2, and the other
         // digits fed give the same.
         return s.Select([](int v) { return std::to_string(v) + "!"; }).Select([](const std::string& t) {
           return static_cast<int>(t.size());
         });
       },
       {"2", "2", "2", "2", "2", "2", "done"}, true},
  };
  for (const OperatorCase& c : cases) {
    Subject<int> subject;
    Recorder recorder;
    recorder.Listen(c.apply(subject.AsObservable()));
    for (int v = 1; v <= 6; ++v) subject.OnNext(v);
    // Checked before the subject completes, since completion clears its observers and would hide
    // whether Take or TakeWhile had already let go.
    EXPECT_EQ(subject.HasObservers(), c.stillListening) << c.name;
    subject.OnCompleted();
    EXPECT_EQ(recorder.Take(), c.expected) << c.name;
  }
}

TEST(ObservableOperators, TakeOfASynchronousSourceStopsIt) {
  int subscribed = 0;
  auto counted = [&subscribed](int value) {
    return Defer([&subscribed, value] {
      ++subscribed;
      return Return(value);
    });
  };
  Recorder recorder;
  // Take is satisfied while Concat is still inside its Subscribe call, before the caller holds a
  // handle. The cancellation has to be noticed there, or the second stream would be subscribed
  // too.
  recorder.Listen(Concat({counted(1), counted(2), counted(3)}).Take(1));
  EXPECT_EQ(recorder.Take(), (Events{"1", "done"}));
  EXPECT_EQ(subscribed, 1);
}

// The last two values end the stream twice, which is where a Finally action without a once-only
// guard would run again.
enum class Ending { Complete, Fail, Cancel, CancelTwice, CancelAfterComplete };

struct EndActionCase {
  const char* name;
  Ending ending;
  Events expected;
};

TEST(ObservableOperators, FinallyRunsOnceHoweverTheStreamEnds) {
  const EndActionCase cases[] = {
      {"completion: after the observer heard", Ending::Complete, {"1", "done", "finally"}},
      {"error: after the observer heard", Ending::Fail, {"1", "error boom", "finally"}},
      {"cancellation", Ending::Cancel, {"1", "finally"}},
      {"cancelled twice", Ending::CancelTwice, {"1", "finally"}},
      {"cancelled after completing", Ending::CancelAfterComplete, {"1", "done", "finally"}},
  };
  for (const EndActionCase& c : cases) {
    Subject<int> subject;
    Recorder recorder;
    Subscription subscription =
        recorder.Listen(subject.AsObservable().Finally([&recorder] { recorder.Note("finally"); }));
    // A copy acts on the same subscription, so a Dispose through it must find the stream already
    // ended and not repeat the action.
    Subscription copy = subscription;
    subject.OnNext(1);
    switch (c.ending) {
      case Ending::Complete: subject.OnCompleted(); break;
      case Ending::Fail: subject.OnError(Error{"boom"}); break;
      case Ending::Cancel: subscription.Dispose(); break;
      case Ending::CancelTwice:
        subscription.Dispose();
        copy.Dispose();
        break;
      case Ending::CancelAfterComplete:
        subject.OnCompleted();
        copy.Dispose();
        break;
    }
    subject.OnNext(2);  // nothing after the end
    EXPECT_EQ(recorder.Take(), c.expected) << c.name;
    // In the cancelling cases the subject itself has not ended, so an empty observer list shows
    // that Dispose reached the source.
    EXPECT_FALSE(subject.HasObservers()) << c.name;
  }
}

TEST(ObservableOperators, DoOnCompletedRunsBeforeTheObserverAndOnlyOnCompletion) {
  Subject<int> subject;
  Recorder recorder;
  recorder.Listen(subject.AsObservable().DoOnCompleted([&recorder] { recorder.Note("do"); }));
  subject.OnCompleted();
  EXPECT_EQ(recorder.Take(), (Events{"do", "done"}));

  Subject<int> failing;
  recorder.Listen(failing.AsObservable().DoOnCompleted([&recorder] { recorder.Note("do"); }));
  failing.OnError(Error{"x"});
  Subscription cancelled = recorder.Listen(Never<int>().DoOnCompleted([&recorder] { recorder.Note("do"); }));
  cancelled.Dispose();
  EXPECT_EQ(recorder.Take(), (Events{"error x"}));
}

TEST(ObservableSubscription, DroppingTheHandleDoesNotCancel) {
  Subject<int> subject;
  Recorder recorder;
  { recorder.Listen(subject.AsObservable().Select([](int v) { return v + 1; })); }
  // The returned handle was destroyed at the end of the statement above, yet the stream still
  // delivers: 1 + 1 = 2.
  subject.OnNext(1);
  EXPECT_EQ(recorder.Take(), (Events{"2"}));
}

TEST(ObservableSubscription, EmptyHandleAndCopies) {
  Subscription empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(empty.IsDisposed());
  empty.Dispose();  // harmless

  Subject<int> subject;
  Recorder recorder;
  Subscription original = recorder.Listen(subject.AsObservable());
  Subscription copy = original;
  EXPECT_FALSE(copy.IsDisposed());
  copy.Dispose();
  EXPECT_TRUE(original.IsDisposed());
  subject.OnNext(1);
  EXPECT_TRUE(recorder.events.empty());
}

TEST(ObservableSubscription, CancellingFromInsideOnNext) {
  Subject<int> subject;
  std::vector<int> seen;
  Subscription subscription;
  subscription = subject.AsObservable().Where([](int) { return true; }).Subscribe([&](int v) {
    seen.push_back(v);
    subscription.Dispose();
  });
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  EXPECT_FALSE(subject.HasObservers());
}

TEST(ObservableSubscription, UnhandledErrorIsLogged) {
  Log::Capture log;
  Subject<int> subject;
  // No error callback is given, so the message goes to the log, where the capture opened above can
  // find it.
  subject.AsObservable().Subscribe([](int) {});
  subject.OnError(Error{"the movie could not be opened"});
  EXPECT_TRUE(log.Contains("the movie could not be opened"));
}

// The chain's links must be freed once nothing can feed them any more; a reference cycle
// between the links would keep them (and whatever the callbacks hold) for ever.
TEST(ObservableSubscription, ChainIsFreedWhenNothingCanFeedIt) {
  // The use count is the probe: the last callback holds a copy, so the count is 2 while the chain
  // lives and falls to 1 once its links are freed. The chain lambda itself captures by reference
  // and adds none.
  auto held = std::make_shared<int>(0);
  auto chain = [&held](const Observable<int>& source) {
    return source.Select([](int v) { return v; }).Where([](int) { return true; }).Subscribe([held](int) {});
  };
  {
    Subject<int> subject;
    Subscription s = chain(subject.AsObservable());
    subject.OnCompleted();
  }
  EXPECT_EQ(held.use_count(), 1) << "after completion";
  {
    Subject<int> subject;
    Subscription s = chain(subject.AsObservable());
    // Both the subject and the disposed handle are still in scope at the check, so neither may
    // keep the callbacks.
    s.Dispose();
    EXPECT_EQ(held.use_count(), 1) << "after cancellation, even with the subject alive";
  }
  {
    auto subject = std::make_unique<Subject<int>>();
    chain(subject->AsObservable());  // handle dropped at once
    EXPECT_EQ(held.use_count(), 2);  // still running
    // No completion is sent here; losing the source alone must free the chain.
    subject.reset();
  }
  EXPECT_EQ(held.use_count(), 1) << "after the source went away";
}

}  // namespace
}  // namespace Engine::Rx
