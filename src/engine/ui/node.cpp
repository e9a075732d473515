/*
 * Each parent owns its children through the list that also gives their order, and the whole tree
 * shares the state made by its root. Creating, moving, hiding and destroying nodes edit those
 * lists or flags and then mark the shared state as changed; calls that would change nothing return
 * without doing so. Destruction has two stages: the branch is flagged dead and unlinked first,
 * then handed to the shared state, which holds it until deletion.
 */
#include "engine/ui/node.h"

#include <algorithm>

namespace Engine::UI {

Node::Node(std::string name)
    : name_(std::move(name)), transform_(*this), ownTree_(std::make_unique<NodeTree>()), tree_(ownTree_.get()),
      liveness_(std::in_place) {
  RectPlacement stage;
  stage.sizeDelta = RectTransform::StageBox().size;
  transform_.Placement(stage);
}

Node::Node(std::string name, Node& parent)
    : name_(std::move(name)), transform_(*this), parent_(&parent), tree_(parent.tree_), liveness_(std::in_place) {}

Node::~Node() {
  // Dead before anything goes, so that components being deleted below see this node as gone.
  liveness_.reset();
  // Components may hold subscriptions on other nodes' components; they go first.
  components_.clear();
  children_.clear();
}

void Node::SetActive(bool value) {
  if (active_ == value) return;
  active_ = value;
  MarkChanged();
}

bool Node::ActiveInHierarchy() const {
  for (const Node* node = this; node != nullptr; node = node->parent_) {
    if (!node->active_) return false;
  }
  // Checking this node's own flag is enough, since DestroySubtree sets it on each descendant too.
  return !destroyed_;
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

Node& Node::CreateChild(std::string name) {
  // make_unique cannot reach the private child constructor, hence the plain new, owned at once.
  children_.push_back(std::unique_ptr<Node>(new Node(std::move(name), *this)));
  MarkChanged();
  return *children_.back();
}

bool Node::IsAncestorOf(const Node& other) const {
  for (const Node* node = other.parent_; node != nullptr; node = node->parent_) {
    if (node == this) return true;
  }
  return false;
}

bool Node::SetParent(Node& parent) {
  // Moving under itself or a descendant would close a loop cut off from the root.
  if (parent_ == nullptr || parent.tree_ != tree_ || &parent == this || IsAncestorOf(parent)) return false;
  if (parent_ == &parent) {
    SetAsLastSibling();
    return true;
  }
  auto& siblings = parent_->children_;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
  // Ownership is taken out before the erase, which would otherwise delete this node while it runs.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent.children_.push_back(std::move(self));
  parent_ = &parent;
  drawState_.repaint = true;
  MarkChanged();
  return true;
}

int Node::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  const int last = static_cast<int>(siblings.size()) - 1;
  // An index one past the end is fine: SetAsLastSibling passes the list's size and lands on last.
  const int target = std::clamp(index, 0, last);
  const int current = GetSiblingIndex();
  if (target == current) return;
  const auto from = siblings.begin() + current;
  const auto to = siblings.begin() + target;
  // Rotating keeps the other siblings in order. In [A, B, C, D], D to 1 gives [A, D, B, C], and A
  // to 2 gives [B, C, A, D].
  if (target < current) {
    std::rotate(to, from, from + 1);
  } else {
    std::rotate(from, from + 1, to + 1);
  }
  drawState_.repaint = true;
  MarkChanged();
}

Node& Node::Root() {
  Node* node = this;
  while (node->parent_ != nullptr) node = node->parent_;
  return *node;
}

Node* Node::Find(std::string_view path) {
  Node* node = this;
  if (path.starts_with('/')) {
    node = &Root();
    path.remove_prefix(1);
  }
  while (!path.empty() && node != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (step == "..") {
      node = node->parent_;
      continue;
    }
    // "a//b" finds nothing, but "a/" finds a, because the loop ends once the path is used up.
    if (step.empty()) return nullptr;
    const auto it = std::find_if(node->children_.begin(), node->children_.end(),
                                 [step](const auto& child) { return child->name_ == step; });
    node = it == node->children_.end() ? nullptr : it->get();
  }
  return node;
}

std::string Node::Path() const {
  std::vector<const Node*> chain;
  for (const Node* node = this; node->parent_ != nullptr; node = node->parent_) chain.push_back(node);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name_;
  }
  return path;
}

void Node::Repaint() {
  drawState_.repaint = true;
  MarkChanged();
}

void Node::Destroy() {
  if (parent_ == nullptr || destroyed_) return;
  DamageDrawnSubtree();
  DestroySubtree();
  auto& siblings = parent_->children_;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  MarkChanged();
  // Last, because the node may be deleted once handed over; nothing of it may be touched
  // afterwards.
  tree_->Bury(std::move(self));
}

void Node::DestroySubtree() {
  destroyed_ = true;
  // Tokens given out earlier die now, though the object itself still exists.
  liveness_.reset();
  for (const auto& child : children_) child->DestroySubtree();
}

void Node::DamageDrawnSubtree() {
  const std::uint64_t frame = tree_->Frame();
  // If neither this node nor a descendant was drawn in the tree's current frame, the whole branch
  // is skipped.
  if (frame == 0 || drawState_.subtreeDrawnFrame != frame) return;
  if (drawState_.drawnFrame == frame && drawState_.bounds) tree_->AddDamage(*drawState_.bounds);
  for (const auto& child : children_) child->DamageDrawnSubtree();
}

}  // namespace Engine::UI
