// An integer-indexed array of which only the written entries are stored: the flags and work
// values of the scripts, indexed by any int.
#pragma once

#include <map>

namespace ADV::Common {

template <class T>
class SparseArray {
 public:
  // The stored value, or T's default for an index never written.
  T operator[](int index) const {
    const auto it = _store.find(index);
    return it == _store.end() ? T{} : it->second;
  }
  void Set(int index, T value) { _store[index] = std::move(value); }
  SparseArray Clone() const { return *this; }

  const std::map<int, T>& Store() const { return _store; }
  bool operator==(const SparseArray&) const = default;

 private:
  std::map<int, T> _store;
};

}  // namespace ADV::Common
