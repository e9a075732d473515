// The placement of one canvas node, as game code and tweens see it. Positions are anchored
// positions (y upwards, relative to the anchor point); the third component of the local scale
// is the stage's depth and does not change what is drawn. Every change marks the canvas changed.
#pragma once

#include <array>
#include <optional>

#include "engine/core/i_stage_transform.h"
#include "engine/render/render_types.h"
#include "engine/ui/affine2.h"
#include "engine/ui/rect_math.h"

namespace Engine::UI {

class Node;

class RectTransform final : public IStageTransform {
 public:
  explicit RectTransform(Node& node) : node_(node) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

  // x and y: the anchored position; z is kept but not used.
  Vector3 LocalPosition() const override;
  void LocalPosition(Vector3 value) override;
  // x and y scale the node; z carries the stage's depth.
  Vector3 LocalScale() const override;
  void LocalScale(Vector3 value) override;
  Vector3 LocalEulerAngles() const override { return placement_.eulerAngles; }
  void LocalEulerAngles(Vector3 value) override;
  Vector2 Pivot() const override { return placement_.pivot; }
  void Pivot(Vector2 value) override;
  Vector2 AnchorMin() const override { return placement_.anchorMin; }
  void AnchorMin(Vector2 value) override;
  Vector2 AnchorMax() const override { return placement_.anchorMax; }
  void AnchorMax(Vector2 value) override;
  // The node's real width and height (with stretched anchors, the parent decides part of it);
  // setting it keeps the anchors and changes the size delta.
  Vector2 Size() const override;
  void Size(Vector2 value) override;

  Vector2 AnchoredPosition() const { return placement_.anchoredPosition; }
  void AnchoredPosition(Vector2 value);
  Vector2 SizeDelta() const { return placement_.sizeDelta; }
  void SizeDelta(Vector2 value);
  // Edges relative to the anchor box: lower left and upper right.
  Vector2 OffsetMin() const { return RectMath::OffsetMin(placement_); }
  Vector2 OffsetMax() const { return RectMath::OffsetMax(placement_); }
  void Offsets(Vector2 offsetMin, Vector2 offsetMax);

  const RectPlacement& Placement() const { return placement_; }
  void Placement(const RectPlacement& value);

  // The node's own box, origin at its pivot.
  LocalRect Rect() const;
  // Own coordinates to stage coordinates (1280 x 720, origin top left, y down).
  Affine2 LocalToStage() const;
  // The box's corners on the stage: top left, top right, bottom right, bottom left.
  std::array<Vector2, 4> StageCorners() const;
  // A stage point in own coordinates; none when the node is scaled flat.
  std::optional<Vector2> StageToLocal(Vector2 stagePoint) const;

  // What the root of every tree sits in: the stage, y upwards, and the flip to y downwards.
  static LocalRect StageBox() { return {{0, 0}, {Render::kStageWidth, Render::kStageHeight}}; }
  static Affine2 StageFlip() { return {1, 0, 0, -1, 0, Render::kStageHeight}; }

 private:
  void Changed();

  Node& node_;
  RectPlacement placement_;
  float positionZ_ = 0.0f;
  float depth_ = 0.0f;
};

}  // namespace Engine::UI
