// Pairing two sequences element by element, lazily: movement routes with their durations, for
// example. An absent source is the caller's mistake; it is reported (and yields nothing) when
// enumeration starts, not when the pairing is made, so building one stays free of side effects.
#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"

namespace ADV::Extensions {

template <class Range1, class Range2, class Op>
class ZipRange {
  using Iterator1 = decltype(std::begin(std::declval<const Range1&>()));
  using Iterator2 = decltype(std::begin(std::declval<const Range2&>()));

 public:
  using value_type = std::decay_t<std::invoke_result_t<const Op&, decltype(*std::declval<Iterator1&>()),
                                                       decltype(*std::declval<Iterator2&>())>>;

  class Iterator {
   public:
    using value_type = ZipRange::value_type;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    value_type operator*() const { return (*op_)(*first_, *second_); }
    Iterator& operator++() {
      ++first_;
      ++second_;
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const {
      return op_ == nullptr || first_ == firstEnd_ || second_ == secondEnd_;
    }

   private:
    friend class ZipRange;
    Iterator(const Range1& a, const Range2& b, const Op* op)
        : first_(std::begin(a)), firstEnd_(std::end(a)), second_(std::begin(b)), secondEnd_(std::end(b)),
          op_(op) {}

    Iterator1 first_{};
    Iterator1 firstEnd_{};
    Iterator2 second_{};
    Iterator2 secondEnd_{};
    const Op* op_ = nullptr;  // null: nothing to enumerate
  };

  ZipRange(const Range1* source1, const Range2* source2, Op op)
      : source1_(source1), source2_(source2), op_(std::move(op)) {}

  // The name of the absent argument, or empty when both sources are there.
  std::string_view ArgumentError() const {
    if (source1_ == nullptr) return "source1";
    if (source2_ == nullptr) return "source2";
    return {};
  }

  Iterator begin() const {
    if (const std::string_view missing = ArgumentError(); !missing.empty()) {
      Engine::Log::Error("Zip: argument error: " + std::string(missing) + " is absent");
      return Iterator();
    }
    return Iterator(*source1_, *source2_, &op_);
  }
  std::default_sentinel_t end() const { return {}; }

 private:
  const Range1* source1_;
  const Range2* source2_;
  Op op_;
};

class IEnumerableExtension {
 public:
  // op(a, b) for the elements at equal positions, computed as the result is enumerated; ends with
  // the shorter source. The sources must outlive the enumeration.
  template <class Range1, class Range2, class Op>
  static ZipRange<Range1, Range2, std::decay_t<Op>> Zip(const Range1* source1, const Range2* source2, Op&& op) {
    return ZipRange<Range1, Range2, std::decay_t<Op>>(source1, source2, std::forward<Op>(op));
  }
};

}  // namespace ADV::Extensions
