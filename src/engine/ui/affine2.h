// A 2D affine map, enough for the UI canvas: each node maps its own rectangle into its parent's
// space by one of these, and the chain from the root maps it onto the stage. Rotations about the
// screen's x and y axes project orthographically, so a node turned about y by 180 degrees mirrors.
#pragma once

#include <cmath>

#include "engine/core/vector2.h"

namespace Engine::UI {

struct Affine2 {
  // x' = a x + c y + tx, y' = b x + d y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Directions are moved without the translation.
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }

  // (this * other)(p) = this(other(p)).
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  // False (and `out` untouched) for a map that flattens the plane, such as a zero scale.
  bool Inverse(Affine2& out) const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }

  static Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
};

}  // namespace Engine::UI
