// The fragment shader every character sprite is drawn with: up to three texture layers stacked
// (layer 0 at the bottom), each cross-fading from its previous texture to its current one, the
// previous ones mapped onto the new rectangle about the previous pivot, and the film's
// monochrome and negative looks. Colours in and out are premultiplied, so a half-done fade of a
// soft edge mixes coverage and colour together and never darkens.
#pragma once

#include <string_view>

namespace ADV::Stage::Shaders {

inline constexpr std::string_view kSpriteLayers = R"(
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform sampler2D texback0;
uniform sampler2D texback1;
uniform sampler2D texback2;
uniform float tex0visible;
uniform float tex1visible;
uniform float tex2visible;
uniform float texback0visible;
uniform float texback1visible;
uniform float texback2visible;
uniform float time;
uniform vec4 crossscale;
uniform vec4 crosspivot;
uniform float _gray;
uniform float _negative;

// A previous texture is transparent outside its own rectangle.
vec4 Previous(sampler2D tex, float visible, vec2 uv) {
  vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
  return texture(tex, clamp(uv, 0.0, 1.0)) * (visible * inside.x * inside.y);
}

vec4 Over(vec4 top, vec4 below) { return top + below * (1.0 - top.a); }

void main() {
  float t = clamp(time, 0.0, 1.0);
  // The pivot is measured upwards, texture coordinates downwards.
  vec2 pivot = vec2(crosspivot.x, 1.0 - crosspivot.y);
  vec2 backUv = (v_uv - pivot) * crossscale.xy + pivot;
  vec4 layer0 = mix(Previous(texback0, texback0visible, backUv), texture(_MainTex, v_uv) * tex0visible, t);
  vec4 layer1 = mix(Previous(texback1, texback1visible, backUv), texture(tex1, v_uv) * tex1visible, t);
  vec4 layer2 = mix(Previous(texback2, texback2visible, backUv), texture(tex2, v_uv) * tex2visible, t);
  vec4 c = Over(layer2, Over(layer1, layer0)) * v_color;
  float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  vec3 rgb = mix(c.rgb, vec3(lum), clamp(_gray, 0.0, 1.0));
  rgb = mix(rgb, vec3(c.a) - rgb, clamp(_negative, 0.0, 1.0));
  fragColor = vec4(rgb, c.a);
}
)";

}  // namespace ADV::Stage::Shaders
