// Playing a series of streams strictly one after another, as chained sprite movements and the
// voice viewer's continuous play do: the next is subscribed when the previous completes.
#pragma once

#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/combine_operators.h"

namespace ADV::Extensions {

class ObservableExtension {
 public:
  // Any sequence of Observable<T>; it is copied, so it need not outlive the result. The result
  // completes after the last stream, at once for an empty sequence.
  template <class Range>
  static auto Concat(const Range& source) {
    using Stream = std::decay_t<decltype(*std::begin(source))>;
    return Engine::Rx::Concat(std::vector<Stream>(std::begin(source), std::end(source)));
  }
};

}  // namespace ADV::Extensions
