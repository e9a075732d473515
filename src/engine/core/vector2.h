// Plain two- and three-component float vectors for stage placement: positions, scales, pivots,
// anchors and Euler angles. Only the arithmetic the stage needs; no general maths library.
#pragma once

namespace Engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  friend bool operator==(const Vector2&, const Vector2&) = default;
  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
};

}  // namespace Engine
