#include "engine/render_gl/shader_sources.h"

#include <cctype>

namespace Engine::Render::ShaderSources {

std::string SpriteFragment(int slotCount) {
  std::string source =
      "#version 300 es\n"
      "precision highp float;\n"
      "in vec2 v_uv;\n"
      "in vec4 v_color;\n"
      "flat in uint v_slot;\n"
      "out vec4 fragColor;\n";
  for (int i = 0; i < slotCount; ++i) source += "uniform sampler2D u_slot" + std::to_string(i) + ";\n";
  if (slotCount == 1) {
    // One sample and a select, no branch: a software rasteriser runs every branch of a
    // shader for every pixel, so this is what keeps fill cheap there.
    source +=
        "void main() {\n"
        "  vec4 texel = texture(u_slot0, v_uv);\n"
        "  fragColor = (v_slot == 255u ? vec4(1.0) : texel) * v_color;\n"
        "}\n";
    return source;
  }
  // Samplers cannot be indexed by a varying in GLSL ES 3.00; a switch keeps it one branch.
  source += "void main() {\n  vec4 texel = vec4(1.0);\n  switch (v_slot) {\n";
  for (int i = 0; i < slotCount; ++i) {
    const std::string n = std::to_string(i);
    source += "    case " + n + "u: texel = texture(u_slot" + n + ", v_uv); break;\n";
  }
  source += "    default: break;\n  }\n  fragColor = texel * v_color;\n}\n";
  return source;
}

std::string MaterialFragment(std::string_view source) {
  std::size_t start = 0;
  while (start < source.size() && std::isspace(static_cast<unsigned char>(source[start]))) ++start;
  if (source.substr(start).starts_with("#version")) return std::string(source);
  return std::string(kMaterialPrelude) + std::string(source);
}

}  // namespace Engine::Render::ShaderSources
