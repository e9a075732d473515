// Walking the direct children of a UI element by index. The child count is read again before
// every step, so a loop body that adds or removes children sees the element as it is now.
#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>

namespace ADV::Common {

// Any node that numbers its children: ChildCount() and GetChild(index).
template <class Node>
concept IndexedChildren = requires(Node& node, int index) {
  { node.ChildCount() } -> std::convertible_to<int>;
  node.GetChild(index);
};

template <IndexedChildren Node>
class ChildRange {
 public:
  class Iterator {
   public:
    using value_type = std::decay_t<decltype(std::declval<Node&>().GetChild(0))>;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    decltype(auto) operator*() const { return node_->GetChild(index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    void operator++(int) { ++index_; }
    bool operator==(std::default_sentinel_t) const { return index_ >= static_cast<int>(node_->ChildCount()); }

   private:
    friend class ChildRange;
    explicit Iterator(Node* node) : node_(node) {}
    Node* node_ = nullptr;
    int index_ = 0;
  };

  explicit ChildRange(Node& node) : node_(&node) {}
  Iterator begin() const { return Iterator(node_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  Node* node_;
};

class TransformExtension {
 public:
  template <IndexedChildren Node>
  static ChildRange<Node> GetChildren(Node& transform) {
    return ChildRange<Node>(transform);
  }
};

}  // namespace ADV::Common
