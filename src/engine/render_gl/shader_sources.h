// The GLSL ES 3.00 the renderer compiles: the one vertex stage every material shares, the
// slotted sprite shader, the magenta stand-in for broken materials, and the prelude put in
// front of a material's fragment shader that does not begin with its own #version line.
#pragma once

#include <string>
#include <string_view>

namespace Engine::Render::ShaderSources {

// What a material's fragment shader receives (docs/rendering.md lists it for shader writers).
inline constexpr std::string_view kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in uint a_slot;
// The reciprocal of the surface's size in the units quads use (xy), and which way its rows run
// (z): 1 top first (the stage and render targets), -1 bottom first (a window drawn into).
uniform vec4 u_surface;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_screenUv;
flat out uint v_slot;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_screenUv = a_position * u_surface.xy;
  v_slot = a_slot;
  gl_Position = vec4(v_screenUv.x * 2.0 - 1.0, (v_screenUv.y * 2.0 - 1.0) * u_surface.z, 0.0, 1.0);
}
)";

inline constexpr std::string_view kMagentaFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

inline constexpr std::string_view kMaterialPrelude = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_screenUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
#line 1
)";

// The default sprite material for `slotCount` texture slots u_slot0, u_slot1, ...
std::string SpriteFragment(int slotCount);

// A material's fragment shader as compiled: as given when it names its own version, else
// after the prelude.
std::string MaterialFragment(std::string_view source);

}  // namespace Engine::Render::ShaderSources
