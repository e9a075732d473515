/*
 * Walks two containers in step, hands each pair to a function and stops at the end of the shorter
 * one. The sources go in as pointers and are read only during enumeration, so they must outlive
 * the result and later changes to them are seen. A null source can be asked for by name at once,
 * but it is logged only when a loop starts, and that loop yields nothing.
 */
#include "engine/core/enumerable_extension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <ranges>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace ADV::Extensions {
namespace {

TEST(IEnumerableExtensionZip, PairsElementsUpToTheShorterSource) {
  const std::vector<int> routes{1, 2, 3};
  const std::list<float> durations{0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
  std::vector<std::string> pairs;
  // std::to_string writes 0.5 as "0.500000", so the first three characters are enough for these
  // durations.
  for (const std::string& pair : IEnumerableExtension::Zip(&routes, &durations, [](int r, float d) {
         return std::to_string(r) + "/" + std::to_string(d).substr(0, 3);
       })) {
    pairs.push_back(pair);
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"1/0.5", "2/1.0", "3/1.5"}));
  // The other way round the shorter one still decides.
  int count = 0;
  for (float d : IEnumerableExtension::Zip(&durations, &routes, [](float a, int) { return a; })) {
    (void)d;
    ++count;
  }
  EXPECT_EQ(count, 3);
}

TEST(IEnumerableExtensionZip, IsLazy) {
  std::vector<int> first{1, 2};
  const std::vector<int> second{10, 20};
  int calls = 0;
  auto zipped = IEnumerableExtension::Zip(&first, &second, [&calls](int a, int b) {
    ++calls;
    return a + b;
  });
  EXPECT_EQ(calls, 0);
  first[0] = 5;  // read when enumerated, not when zipped
  static_assert(std::ranges::input_range<decltype(zipped)>);
  std::vector<int> sums;
  std::ranges::copy(zipped, std::back_inserter(sums));
  // 5 + 10 shows that the changed element was used; the old one would have given 11.
  EXPECT_EQ(sums, (std::vector<int>{15, 22}));
  // One call for each pair: the copy must not run the function twice for the same element.
  EXPECT_EQ(calls, 2);
}

TEST(IEnumerableExtensionZip, AbsentSourceIsAnArgumentErrorWhenEnumerationStarts) {
  const std::vector<int> present{1, 2, 3};
  const std::vector<int>* absent = nullptr;
  struct Case {
    const std::vector<int>* source1;
    const std::vector<int>* source2;
    const char* named;
  };
  // With both sources absent the first one is named, so the order of the checks matters.
  for (const Case& c : {Case{absent, &present, "source1"}, Case{&present, absent, "source2"},
                        Case{absent, absent, "source1"}}) {
    Engine::Log::Capture log;
    auto zipped = IEnumerableExtension::Zip(c.source1, c.source2, [](int a, int b) { return a + b; });
    EXPECT_TRUE(log.Lines().empty()) << "nothing is reported before enumeration";
    EXPECT_EQ(zipped.ArgumentError(), c.named);
    int count = 0;
    for (int v : zipped) count += v;
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(log.Contains(std::string("argument error: ") + c.named)) << c.named;
  }
  EXPECT_EQ(IEnumerableExtension::Zip(&present, &present, [](int a, int) { return a; }).ArgumentError(), "");
}

}  // namespace
}  // namespace ADV::Extensions
