// An RGBA colour with float channels in 0..1, as the UI canvas tints its images and texts.
// Fades change only the alpha, so WithAlpha keeps the other channels as they are.
#pragma once

namespace Engine {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace Engine
