// A stage placement that is only data: what tests and the headless runner use where no canvas
// draws the object. Defaults are those of a fresh UI object: centred anchors and pivot, unit scale.
#pragma once

#include "engine/core/i_stage_transform.h"

namespace Engine {

class StageTransform final : public IStageTransform {
 public:
  Vector3 LocalPosition() const override { return localPosition_; }
  void LocalPosition(Vector3 value) override { localPosition_ = value; }
  Vector3 LocalScale() const override { return localScale_; }
  void LocalScale(Vector3 value) override { localScale_ = value; }
  Vector3 LocalEulerAngles() const override { return localEulerAngles_; }
  void LocalEulerAngles(Vector3 value) override { localEulerAngles_ = value; }
  Vector2 Pivot() const override { return pivot_; }
  void Pivot(Vector2 value) override { pivot_ = value; }
  Vector2 AnchorMin() const override { return anchorMin_; }
  void AnchorMin(Vector2 value) override { anchorMin_ = value; }
  Vector2 AnchorMax() const override { return anchorMax_; }
  void AnchorMax(Vector2 value) override { anchorMax_ = value; }
  Vector2 Size() const override { return size_; }
  void Size(Vector2 value) override { size_ = value; }

 private:
  Vector3 localPosition_{};
  Vector3 localScale_{1.0f, 1.0f, 0.0f};
  Vector3 localEulerAngles_{};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 size_{100.0f, 100.0f};
};

}  // namespace Engine
