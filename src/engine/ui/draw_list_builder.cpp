/*
 * Walks the tree from the root, parents before children, and collects the frame's quads in
 * current_, while previous_ holds those of the last build. Each node's draw state remembers its
 * range in that list and the frame it was drawn in; the range is read only if that was the frame
 * directly before. What differs grows a single damage rectangle. The swap at the end of Build
 * makes the ranges just stored point into previous_ for the next build.
 */
#include "engine/ui/draw_list_builder.h"

#include <algorithm>

#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/rect_mask.h"

namespace Engine::UI {

namespace {

// The clip counts too: a quad that is otherwise equal shows a different part of itself under
// another clip.
bool Same(const Render::Quad& a, const Render::Quad& b) {
  return a.corners == b.corners && a.uv == b.uv && a.color == b.color && a.texture == b.texture &&
         a.material == b.material && a.clip == b.clip;
}

const Render::RectF kStage{0, 0, Render::kStageWidth, Render::kStageHeight};

}  // namespace

void DrawListBuilder::Build(Node& root, Render::DrawList& list) {
  NodeTree& tree = root.Tree();
  std::optional<Render::RectF> vanished = tree.TakeDamage();
  list.Clear();
  // The last quads go out again without damage. The frame number is not advanced here, so the
  // checks for "drawn in the frame before" still hold at the next real build.
  if (!tree.Changed() && !vanished && !fullDamage_) {
    for (const Render::Quad& quad : previous_) list.Add(quad);
    return;
  }
  tree.NextFrame();
  frame_ = tree.Frame();
  current_.clear();
  damage_.reset();
  if (vanished) Damage(*vanished);
  Visit(root, Inherited{RectTransform::StageFlip(), RectTransform::StageBox(), 1.0f, std::nullopt, false});
  tree.ClearChanged();
  for (const Render::Quad& quad : current_) list.Add(quad);
  // The whole stage covers whatever was collected, so damage_ is passed on only without the full
  // flag.
  if (fullDamage_) {
    list.DamageAll();
    fullDamage_ = false;
  } else if (damage_) {
    list.Damage(*damage_);
  }
  std::swap(previous_, current_);
}

void DrawListBuilder::Visit(Node& node, const Inherited& inherited) {
  NodeDrawState& state = node.DrawState();
  // The mark is used up here but handed down, so everything drawn below damages its old and new
  // places even where the quads compare equal. Equal quads alone do not show that the order of
  // overlapping nodes changed.
  const bool repaint = inherited.repaint || state.repaint;
  state.repaint = false;
  if (!node.ActiveSelf()) {
    DamageVanished(node);
    return;
  }
  const RectTransform& transform = node.Transform();
  const Affine2 toStage = inherited.parentToStage * RectMath::LocalToParent(transform.Placement(), inherited.parentRect);
  const LocalRect rect = RectMath::OwnRect(transform.Pivot(), RectMath::Size(transform.Placement(), inherited.parentRect.size));
  float alpha = inherited.alpha;
  if (const auto* group = node.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
    // A group of 0.5 below another of 0.5 draws at 0.25, or at 0.5 when it ignores its parents.
    alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
  }
  const auto begin = static_cast<std::uint32_t>(current_.size());
  EmitGraphics(node, toStage, rect, alpha, inherited.clip);
  const auto count = static_cast<std::uint32_t>(current_.size()) - begin;
  Compare(node, begin, count, repaint);

  Inherited below{toStage, rect, alpha, inherited.clip, repaint};
  // The mask cuts only the children; the node's own quads were emitted above with the inherited
  // clip.
  if (const auto* mask = node.GetComponent<RectMask>(); mask != nullptr && mask->Enabled()) {
    const Render::RectF bounds = DrawContext::StageBounds(toStage, rect);
    const auto visible = inherited.clip ? DrawContext::Intersect(*inherited.clip, bounds) : std::optional(bounds);
    // With nothing visible the clip becomes an empty box, not a missing one, because no clip means
    // that everything shows.
    below.clip = visible.value_or(Render::RectF{bounds.x, bounds.y, 0, 0});
  }
  for (int i = 0; i < node.ChildCount(); ++i) Visit(*node.GetChild(i), below);
  // Set even if the node itself drew nothing, so that DamageVanished still looks through its
  // children when it goes inactive.
  state.subtreeDrawnFrame = frame_;
}

void DrawListBuilder::EmitGraphics(Node& node, const Affine2& toStage, const LocalRect& rect, float alpha,
                                   const std::optional<Render::RectF>& clip) {
  // Skips only this node's graphics. Visit still goes on to the children, where a group that
  // ignores its parents may be visible again.
  if (alpha <= 0.0f) return;
  const DrawContext context(toStage, rect, alpha, clip, current_);
  for (int i = 0; i < node.ComponentCount(); ++i) {
    auto* graphic = dynamic_cast<Graphic*>(&node.GetComponentAt(i));
    if (graphic != nullptr && graphic->Enabled()) graphic->Emit(context);
  }
}

// Where `quad` comes next among `quads` (none within the look-ahead: kNoMatch).
std::uint32_t DrawListBuilder::NextMatch(const Render::Quad& quad, const Render::Quad* quads, std::uint32_t count) {
  const std::uint32_t reach = std::min(count, kLookAhead);
  for (std::uint32_t k = 0; k < reach; ++k) {
    if (Same(quads[k], quad)) return k;
  }
  return kNoMatch;
}

// The node's old and new quads are matched in order, as a text diff matches lines: quads kept in
// the same order among themselves cover each pixel in the same order as before, so only the
// ones added or gone damage. A reveal with outlines adds a letter in two places (its outline
// after the other outlines, its fill after the fills) and damages that letter alone.
void DrawListBuilder::Compare(Node& node, std::uint32_t begin, std::uint32_t count, bool whole) {
  NodeDrawState& state = node.DrawState();
  // A node left out of the last build holds a stale range that now belongs to other quads, so it
  // counts as having drawn nothing.
  const bool drawnBefore = state.drawnFrame + 1 == frame_;
  const std::uint32_t oldCount = drawnBefore ? state.quadCount : 0;
  const Render::Quad* old = drawnBefore ? previous_.data() + state.quadBegin : nullptr;
  // Both pointers reach into the vectors, so nothing may be added to current_ while they are in
  // use.
  const Render::Quad* now = current_.data() + begin;
  std::optional<Render::RectF> bounds;
  for (std::uint32_t i = 0; i < count; ++i) {
    const Render::RectF quadBounds = DrawContext::Bounds(now[i]);
    bounds = bounds ? DrawContext::Union(*bounds, quadBounds) : quadBounds;
  }
  if (whole) {
    for (std::uint32_t i = 0; i < oldCount; ++i) Damage(DrawContext::Bounds(old[i]));
    if (bounds) Damage(*bounds);
  } else {
    DamageDifferences(old, oldCount, now, count);
  }
  state.quadBegin = begin;
  state.quadCount = count;
  state.drawnFrame = frame_;
  state.bounds = bounds;
}

void DrawListBuilder::DamageDifferences(const Render::Quad* old, std::uint32_t oldCount, const Render::Quad* now,
                                        std::uint32_t count) {
  std::uint32_t i = 0;
  std::uint32_t j = 0;
  while (i < oldCount || j < count) {
    const bool both = i < oldCount && j < count;
    if (both && Same(old[i], now[j])) {
      ++i;
      ++j;
      continue;
    }
    // Take the nearer way back into step: new quads put in before old[i], or old ones left out
    // before now[j].
    const std::uint32_t added = both ? NextMatch(old[i], now + j, count - j) : kNoMatch;
    const std::uint32_t gone = both ? NextMatch(now[j], old + i, oldCount - i) : kNoMatch;
    // Neither distance can be 0, since the current pair has just compared unequal, so the loop
    // moves on in each branch. With old A B C and new A X B C, the walk stops at B against X: B is
    // found 1 ahead, X not at all, and only X is damaged. kNoMatch is the largest value, so a
    // missing match loses the comparison.
    if (added != kNoMatch && added <= gone) {
      for (const std::uint32_t end = j + added; j < end; ++j) Damage(DrawContext::Bounds(now[j]));
    } else if (gone != kNoMatch) {
      for (const std::uint32_t end = i + gone; i < end; ++i) Damage(DrawContext::Bounds(old[i]));
    } else {
      // No way back into step: one quad is spent on each side and both places are damaged. This
      // also drains the longer list once the other has run out.
      if (i < oldCount) Damage(DrawContext::Bounds(old[i++]));
      if (j < count) Damage(DrawContext::Bounds(now[j++]));
    }
  }
}

void DrawListBuilder::DamageVanished(Node& node) {
  NodeDrawState& state = node.DrawState();
  // A subtree drawn in frame 5 and inactive in frame 6 damages its place in 6; in frame 7 the test
  // fails, so staying hidden costs nothing more.
  if (state.subtreeDrawnFrame + 1 != frame_) return;
  if (state.drawnFrame + 1 == frame_) {
    for (std::uint32_t i = 0; i < state.quadCount; ++i) Damage(DrawContext::Bounds(previous_[state.quadBegin + i]));
  }
  // Children are not asked whether they are active: their own frame stamps tell whether they were
  // on the stage.
  for (int i = 0; i < node.ChildCount(); ++i) DamageVanished(*node.GetChild(i));
}

void DrawListBuilder::Damage(const Render::RectF& region) {
  // Cut to the stage first: what moved off it must not stretch the damage towards it.
  const std::optional<Render::RectF> visible = DrawContext::Intersect(region, kStage);
  if (!visible) return;
  // One rectangle holds all damage, so two small changes in opposite corners damage nearly the
  // whole stage.
  damage_ = damage_ ? DrawContext::Union(*damage_, *visible) : *visible;
}

}  // namespace Engine::UI
