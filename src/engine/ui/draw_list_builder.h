// Turns a node tree into a frame's draw list and works out what changed since the last frame.
// Each node's quads are compared with the ones it drew last time: a quad that differs damages
// its old and its new place, and quads added or left out between unchanged ones damage only
// their own place, so a text reveal damages only the new letters. A node that moved
// among its siblings, went inactive or went away damages all it covered. A frame in which nothing
// was marked changed reuses the last list and reports no damage at all.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/affine2.h"
#include "engine/ui/rect_math.h"

namespace Engine::UI {

class Node;

class DrawListBuilder {
 public:
  // Fills `list` with the whole frame (all quads in drawing order) and its damage.
  void Build(Node& root, Render::DrawList& list);
  // The next frame reports the whole stage as damaged.
  void InvalidateAll() { fullDamage_ = true; }

 private:
  struct Inherited {
    Affine2 parentToStage;
    LocalRect parentRect;
    float alpha = 1.0f;
    std::optional<Render::RectF> clip;
    bool repaint = false;
  };

  void Visit(Node& node, const Inherited& inherited);
  void EmitGraphics(Node& node, const Affine2& toStage, const LocalRect& rect, float alpha,
                    const std::optional<Render::RectF>& clip);
  void Compare(Node& node, std::uint32_t begin, std::uint32_t count, bool whole);
  void DamageDifferences(const Render::Quad* old, std::uint32_t oldCount, const Render::Quad* now,
                         std::uint32_t count);
  // How far ahead a changed node's quads are searched for the old ones before the rest of the
  // node counts as changed: a long reveal finished at once redraws the text, not a quadratic search.
  static constexpr std::uint32_t kLookAhead = 128;
  static constexpr std::uint32_t kNoMatch = UINT32_MAX;
  static std::uint32_t NextMatch(const Render::Quad& quad, const Render::Quad* quads, std::uint32_t count);
  void DamageVanished(Node& node);
  void Damage(const Render::RectF& region);

  std::vector<Render::Quad> previous_;
  std::vector<Render::Quad> current_;
  std::optional<Render::RectF> damage_;
  std::uint64_t frame_ = 0;
  bool fullDamage_ = true;
};

}  // namespace Engine::UI
