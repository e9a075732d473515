// The fragment shaders of the stage: the one every background and sprite is drawn with (its
// monochrome and negative looks), the transition overlay that is cut away through a mask, and
// the two colour films. GLSL ES 3.00 bodies after the renderer's prelude (v_uv, v_color,
// _MainTex, fragColor); colours in and out are premultiplied.
#pragma once

#include <string_view>

namespace ADV::Stage::Shaders {

// "_gray" mixes towards the luminance and "_negative" towards the inverted colour, each by its
// amount in 0..1; "time" scales both (1: the looks as given).
inline constexpr std::string_view kStage = R"(
uniform float time;
uniform float _gray;
uniform float _negative;
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  float strength = clamp(time, 0.0, 1.0);
  float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  vec3 rgb = mix(c.rgb, vec3(lum), clamp(_gray, 0.0, 1.0) * strength);
  rgb = mix(rgb, vec3(c.a) - rgb, clamp(_negative, 0.0, 1.0) * strength);
  fragColor = vec4(rgb, c.a);
}
)";

// The width of the soft edge of a masked wipe, in mask brightness (0..1).
inline constexpr float kMaskSoftEdge = 0.2f;

// The overlay is whole at "_Range" 0 and gone at 1. A texel of mask brightness m vanishes when
// the sweep p = _Range · (1 + edge) − edge passes 1 − m, over a ramp of the edge's width, so the
// brightest parts of the mask go first and every texel is gone exactly at 1.
inline constexpr std::string_view kMaskCutout = R"(
uniform sampler2D _MaskTex;
uniform vec4 _Color;
uniform float _Range;
const float kEdge = 0.2;
void main() {
  float m = texture(_MaskTex, v_uv).r;
  float sweep = clamp(_Range, 0.0, 1.0) * (1.0 + kEdge) - kEdge;
  float shown = clamp((1.0 - m - sweep) / kEdge, 0.0, 1.0);
  fragColor = texture(_MainTex, v_uv) * _Color * v_color.a * shown;
}
)";

// A flat colour over the stage, blended as any picture is.
inline constexpr std::string_view kFilmNormal = R"(
void main() {
  fragColor = texture(_MainTex, v_uv) * v_color;
}
)";

// The film's colour added to the stage: with premultiplied blending (one, one − source alpha),
// an alpha of 0 leaves the stage whole and adds the colour on top.
inline constexpr std::string_view kFilmAdd = R"(
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  fragColor = vec4(c.rgb, 0.0);
}
)";

}  // namespace ADV::Stage::Shaders
