/*
 * Keeps a stack of layers, one for each held Scope, and routes keys and pointer moves to the last
 * one. Each layer remembers its own chosen control, but only the top layer's choice is shown as
 * selected, so Push, Remove and Choose switch that look on and off as the stack changes.
 * Candidates are gathered afresh from the node tree for every arrow or Tab. Nodes, controls and
 * the navigator itself are held through CheckedPtr, and each use tests for null first.
 */
#include "engine/ui/navigator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"

namespace Engine::UI {

namespace {

bool IsUsable(const Selectable& selectable) {
  return selectable.IsInteractable() && CanvasGroup::AlphaAt(selectable.GetNode()) > 0.0f;
}

// The upright box around the four corners, so a turned node gets a box too: corners (5,0), (10,5),
// (5,10), (0,5) give x 0, y 0, width 10, height 10.
Render::RectF StageBounds(const Node& node) {
  const std::array<Vector2, 4> corners = node.Transform().StageCorners();
  Vector2 low = corners[0];
  Vector2 high = corners[0];
  for (const Vector2& corner : corners) {
    low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
    high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

template <class T>
CheckedPtr<T> Track(T* object) {
  return object != nullptr ? CheckedPtr<T>(object, object->AliveToken()) : CheckedPtr<T>();
}

}  // namespace

// Holds an id and not a Layer pointer, because layers_ is a vector and its elements move as it
// grows or shrinks.
Navigator::Scope::Scope(Navigator& navigator, std::uint64_t id) : navigator_(Track(&navigator)), id_(id) {}

// The source is left with no navigator and id 0, so its destructor removes nothing; ids start at
// 1.
Navigator::Scope::Scope(Scope&& other) noexcept
    : navigator_(std::exchange(other.navigator_, {})), id_(std::exchange(other.id_, 0)) {}

// The scope held so far is left before the other is taken over. In `scope = navigator.Push(...)`
// the new layer is therefore already on top when the old one goes, and keeps the selected look.
// The self check stops a scope from removing its own layer.
Navigator::Scope& Navigator::Scope::operator=(Scope&& other) noexcept {
  if (this != &other) {
    Reset();
    navigator_ = std::exchange(other.navigator_, {});
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void Navigator::Scope::Back(std::function<void()> action) const {
  Navigator* navigator = navigator_.Get();
  if (navigator == nullptr) return;
  if (Layer* layer = navigator->Find(id_)) layer->back = std::move(action);
}

void Navigator::Scope::Confirm(std::function<void()> action) const {
  Navigator* navigator = navigator_.Get();
  if (navigator == nullptr) return;
  if (Layer* layer = navigator->Find(id_)) layer->confirm = std::move(action);
}

void Navigator::Scope::Select(Selectable* selectable) const {
  Navigator* navigator = navigator_.Get();
  if (navigator == nullptr) return;
  if (Layer* layer = navigator->Find(id_)) navigator->Choose(*layer, selectable);
}

void Navigator::Scope::Reset() {
  if (Navigator* navigator = navigator_.Get()) navigator->Remove(id_);
  navigator_ = {};
  id_ = 0;
}

bool Navigator::Scope::IsHeld() const {
  Navigator* navigator = navigator_.Get();
  return navigator != nullptr && navigator->Find(id_) != nullptr;
}

Navigator::Scope Navigator::Push(Node& root, std::function<void()> back) {
  // Only the top scope's choice shows; the covered one keeps it for when it is on top again.
  if (Layer* covered = Top(); covered != nullptr && covered->selected) covered->selected->Selected(false);
  // Ids are not reused, so a Scope whose layer is gone cannot reach a newer layer.
  const std::uint64_t id = nextId_++;
  layers_.push_back(Layer{id, Track(&root), std::move(back), {}, {}});
  return Scope(*this, id);
}

// The pointer holds only until layers_ next changes.
Navigator::Layer* Navigator::Find(std::uint64_t id) {
  const auto it = std::find_if(layers_.begin(), layers_.end(), [id](const Layer& layer) { return layer.id == id; });
  return it != layers_.end() ? &*it : nullptr;
}

Navigator::Layer* Navigator::Top() { return layers_.empty() ? nullptr : &layers_.back(); }
const Navigator::Layer* Navigator::Top() const { return layers_.empty() ? nullptr : &layers_.back(); }

// Scopes may go in any order. With layers 1, 2, 3, removing 2 leaves 3 and its choice alone;
// removing 3 gives the selected look back to 2's choice.
void Navigator::Remove(std::uint64_t id) {
  const auto it = std::find_if(layers_.begin(), layers_.end(), [id](const Layer& layer) { return layer.id == id; });
  if (it == layers_.end()) return;
  // Must be worked out before erase, which invalidates the iterator.
  const bool wasTop = std::next(it) == layers_.end();
  if (Selectable* selected = it->selected.Get()) selected->Selected(false);
  layers_.erase(it);
  if (Layer* top = Top(); wasTop && top != nullptr && top->selected) top->selected->Selected(true);
}

// In a covered layer the choice is only remembered; Remove lights it once that layer is on top
// again.
void Navigator::Choose(Layer& layer, Selectable* selectable) {
  Selectable* old = layer.selected.Get();
  if (old == selectable) return;
  if (old != nullptr) old->Selected(false);
  layer.selected = Track(selectable);
  if (selectable != nullptr && &layer == Top()) selectable->Selected(true);
}

// A choice that cannot be used now reads as null but stays in the layer, so it counts again when
// it becomes usable.
Selectable* Navigator::Selected() const {
  const Layer* top = Top();
  Selectable* selected = top != nullptr ? top->selected.Get() : nullptr;
  return selected != nullptr && IsUsable(*selected) ? selected : nullptr;
}

// Goes depth first, a node before its children, which gives the order Tab follows. An inactive
// node cuts off its whole subtree, while an unusable control is left out alone and its children
// are still visited.
void Navigator::Collect(const Node& node, std::vector<Selectable*>& out) {
  if (!node.ActiveSelf() || node.IsDestroyed()) return;
  for (int i = 0; i < node.ComponentCount(); ++i) {
    auto* selectable = dynamic_cast<Selectable*>(&node.GetComponentAt(i));
    if (selectable != nullptr && IsUsable(*selectable)) out.push_back(selectable);
  }
  for (int i = 0; i < node.ChildCount(); ++i) Collect(*node.GetChild(i), out);
}

std::vector<Selectable*> Navigator::Candidates(const Layer& layer) {
  std::vector<Selectable*> result;
  if (const Node* root = layer.root.Get()) Collect(*root, result);
  return result;
}

bool Navigator::OnKey(Key key, KeyModifiers modifiers) {
  switch (key) {
    case Key::Left: return Move(NavigationDirection::Left);
    case Key::Right: return Move(NavigationDirection::Right);
    case Key::Up: return Move(NavigationDirection::Up);
    case Key::Down: return Move(NavigationDirection::Down);
    case Key::Tab: return Step(modifiers.shift);
    case Key::Enter:
    case Key::Space: return Press();
    case Key::Escape: return RunBack();
    default: return false;
  }
}

bool Navigator::Move(NavigationDirection direction) {
  Layer* top = Top();
  if (top == nullptr) return false;
  const std::vector<Selectable*> candidates = Candidates(*top);
  if (candidates.empty()) return false;
  Selectable* current = Selected();
  // With nothing usable chosen there is no place to start from, so the first arrow picks the first
  // control whatever its direction.
  if (current == nullptr) {
    Choose(*top, candidates.front());
    return true;
  }
  // The two lists run in step: leaving out the current control shifts the indices, so the result
  // must index targets and not candidates.
  std::vector<Render::RectF> others;
  std::vector<Selectable*> targets;
  for (Selectable* candidate : candidates) {
    if (candidate == current) continue;
    others.push_back(StageBounds(candidate->GetNode()));
    targets.push_back(candidate);
  }
  // At the edge the choice stays where it is: the key is still navigation's, not the game's.
  if (const std::optional<std::size_t> next = NearestInDirection(StageBounds(current->GetNode()), others, direction)) {
    Choose(*top, targets[*next]);
  }
  return true;
}

bool Navigator::Step(bool backwards) {
  Layer* top = Top();
  if (top == nullptr) return false;
  const std::vector<Selectable*> candidates = Candidates(*top);
  if (candidates.empty()) return false;
  const auto count = static_cast<std::ptrdiff_t>(candidates.size());
  const auto found = std::find(candidates.begin(), candidates.end(), Selected());
  std::ptrdiff_t index = 0;
  // Selected() gives null when nothing is chosen, and null is not in the list: Tab then starts at
  // the first control, Shift+Tab at the last.
  if (found == candidates.end()) {
    index = backwards ? count - 1 : 0;
  } else {
    // Adding count - 1 steps back without a negative remainder: from index 0 of 4, (0 + 3) % 4 =
    // 3.
    index = ((found - candidates.begin()) + (backwards ? count - 1 : 1)) % count;
  }
  Choose(*top, candidates[static_cast<std::size_t>(index)]);
  return true;
}

// A usable chosen control goes before the confirm action, which then does not run.
bool Navigator::Press() {
  if (Selectable* selected = Selected()) {
    canvas_.Click(selected->GetNode());
    return true;
  }
  const Layer* top = Top();
  if (top == nullptr || !top->confirm) return false;
  // The action may close the screen and with it this scope.
  const std::function<void()> confirm = top->confirm;
  // The copy stays alive even if its layer is erased during the call; `top` may dangle afterwards
  // and must not be read again.
  confirm();
  return true;
}

bool Navigator::RunBack() {
  const Layer* top = Top();
  if (top == nullptr || !top->back) return false;
  // The action may close the screen and with it this scope.
  const std::function<void()> back = top->back;
  back();
  return true;
}

bool Navigator::OnPointerMove(Vector2 stagePosition) {
  Layer* top = Top();
  const Node* root = top != nullptr ? top->root.Get() : nullptr;
  if (root == nullptr) return false;
  Node* hit = canvas_.Raycast(stagePosition);
  if (hit == nullptr || (hit != root && !root->IsAncestorOf(*hit))) return false;
  // Climbs from the node hit to the root and no further, so pointing at a label inside a button
  // chooses the button.
  for (Node* node = hit; node != nullptr; node = node == root ? nullptr : node->Parent()) {
    auto* selectable = node->GetComponent<Selectable>();
    if (selectable == nullptr) continue;
    // A disabled or faded control ends the search, so a control around it is not chosen in its
    // place; the earlier choice stays.
    if (!IsUsable(*selectable)) return false;
    Choose(*top, selectable);
    return true;
  }
  return false;
}

}  // namespace Engine::UI
