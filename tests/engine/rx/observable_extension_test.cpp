#include "engine/rx/observable_extension.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "engine/rx/subject.h"
#include "recorder.h"

namespace ADV::Extensions {
namespace {

using Engine::Rx::Observable;
using Engine::Rx::Subject;
using Engine::Rx::Testing::Events;
using Engine::Rx::Testing::Recorder;

TEST(ObservableExtensionConcat, EmptySequenceCompletesAtOnce) {
  Recorder recorder;
  recorder.Listen(ObservableExtension::Concat(std::vector<Observable<int>>{}));
  EXPECT_EQ(recorder.Take(), (Events{"done"}));
}

TEST(ObservableExtensionConcat, SubjectsPlayStrictlyOneAfterAnother) {
  Subject<int> first;
  Subject<int> second;
  // Any sequence will do, and it need not outlive the result.
  Observable<int> played = [&] {
    const std::list<Observable<int>> source{first.AsObservable(), second.AsObservable()};
    return ObservableExtension::Concat(source);
  }();
  Recorder recorder;
  recorder.Listen(played);
  EXPECT_FALSE(second.HasObservers());
  second.OnNext(99);  // not yet listened to: lost, as with any subject
  first.OnNext(1);
  first.OnCompleted();
  EXPECT_TRUE(second.HasObservers());
  second.OnNext(2);
  second.OnCompleted();
  EXPECT_EQ(recorder.Take(), (Events{"1", "2", "done"}));
}

}  // namespace
}  // namespace ADV::Extensions
