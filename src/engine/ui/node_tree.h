// What all nodes of one tree share: whether anything drawn changed since the last frame, the
// screen area of what went away, and the nodes (and other objects) whose deletion waits until no
// event or update is running, so that a click handler may close the screen its button is on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/render_types.h"

namespace Engine::UI {

class Node;
class ITextShaper;

class NodeTree {
 public:
  NodeTree();
  ~NodeTree();
  NodeTree(const NodeTree&) = delete;
  NodeTree& operator=(const NodeTree&) = delete;

  void MarkChanged() { changed_ = true; }
  bool Changed() const { return changed_; }
  void ClearChanged() { changed_ = false; }

  // Screen area that something no longer drawn covered.
  void AddDamage(const Render::RectF& region);
  std::optional<Render::RectF> TakeDamage();

  // Frames drawn so far; a node remembers the frame it was last drawn in.
  std::uint64_t Frame() const { return frame_; }
  void NextFrame() { ++frame_; }

  // The text engine the tree's texts draw through unless they name their own (not owned).
  ITextShaper* TextShaper() const { return textShaper_; }
  void TextShaper(ITextShaper* value) {
    textShaper_ = value;
    changed_ = true;
  }

  // Told of every button of the tree that clicks, by the player or by code, and of every other
  // element pressed and released by a pointer, before their own listeners hear of it (a trace
  // then shows the press before what it caused).
  void OnButtonClicked(std::function<void(const Node&)> listener) { buttonClicked_ = std::move(listener); }
  void ButtonClicked(const Node& node) const {
    if (buttonClicked_) buttonClicked_(node);
  }

  // Keeps a removed node (or any object) until Flush finds nothing running.
  void Bury(std::unique_ptr<Node> node);
  void Defer(std::shared_ptr<void> object);
  void Flush();

  // Held while events or updates run: nothing buried is deleted meanwhile.
  class BusyScope {
   public:
    explicit BusyScope(NodeTree& tree) : tree_(tree) { ++tree_.busy_; }
    ~BusyScope() { --tree_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    NodeTree& tree_;
  };

 private:
  bool changed_ = true;
  std::optional<Render::RectF> damage_;
  std::uint64_t frame_ = 0;
  int busy_ = 0;
  ITextShaper* textShaper_ = nullptr;
  std::function<void(const Node&)> buttonClicked_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  std::vector<std::shared_ptr<void>> deferred_;
};

}  // namespace Engine::UI
