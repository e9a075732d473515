// One element of the UI canvas: a name, a rectangle placed in its parent, an active flag,
// children in drawing order and components. A root node owns the state its whole tree shares.
// Destroying a node takes it out of the tree at once (it is no longer found, drawn or hit) and
// deletes it once no event or update is running.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/liveness.h"
#include "engine/render/render_types.h"
#include "engine/ui/component.h"
#include "engine/ui/node_tree.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

// What the canvas remembers of a node's last drawn frame, to tell what changed.
struct NodeDrawState {
  std::uint32_t quadBegin = 0;
  std::uint32_t quadCount = 0;
  std::uint64_t drawnFrame = 0;         // 0: never drawn
  std::uint64_t subtreeDrawnFrame = 0;  // last frame in which it or a descendant was drawn
  std::optional<Render::RectF> bounds;  // of its own quads in that frame
  bool repaint = false;  // moved among its siblings or to another parent, or its picture changed
};

class Node {
 public:
  // A root: the top of a tree, placed in the stage's box.
  explicit Node(std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& Name() const { return name_; }
  void Name(std::string value) { name_ = std::move(value); }
  RectTransform& Transform() { return transform_; }
  const RectTransform& Transform() const { return transform_; }

  bool ActiveSelf() const { return active_; }
  void SetActive(bool value);
  bool ActiveInHierarchy() const;

  Node* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const;
  // A new last child.
  Node& CreateChild(std::string name);
  // Moves this node to be the last child of `parent`, keeping its local placement. Refused for
  // a root, a parent in another tree, and this node or one of its descendants.
  bool SetParent(Node& parent);
  bool IsAncestorOf(const Node& other) const;

  int GetSiblingIndex() const;
  // Clamped to the sibling range; later siblings draw on top.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0)); }

  // Names separated by '/', the first child of each name; ".." is the parent and a leading '/'
  // starts at the root. Null when some step is missing; "" is this node.
  Node* Find(std::string_view path);
  // Names from below the root down to this node, for messages.
  std::string Path() const;
  Node& Root();

  // Takes the node out of its parent; deleted when nothing runs. A root cannot be destroyed.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& result = *component;
    components_.push_back(std::move(component));
    MarkChanged();
    return result;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }
  // On this node or the nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
      if (T* found = node->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component& GetComponentAt(int index) const { return *components_[static_cast<std::size_t>(index)]; }

  // Dead from the moment the node is destroyed.
  LivenessToken AliveToken() const { return liveness_ ? liveness_->Token() : LivenessToken(); }
  NodeTree& Tree() const { return *tree_; }
  void MarkChanged() const { tree_->MarkChanged(); }

  // Its picture changed while nothing about the node did (a texture updated in place): the next
  // frame redraws its whole area.
  void Repaint();
  NodeDrawState& DrawState() { return drawState_; }

 private:
  Node(std::string name, Node& parent);
  void DestroySubtree();
  void DamageDrawnSubtree();

  std::string name_;
  RectTransform transform_;
  bool active_ = true;
  bool destroyed_ = false;
  Node* parent_ = nullptr;
  std::unique_ptr<NodeTree> ownTree_;  // roots only
  NodeTree* tree_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::optional<Liveness> liveness_;
  NodeDrawState drawState_;
};

}  // namespace Engine::UI
