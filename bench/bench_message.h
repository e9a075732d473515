// The message both text benchmarks measure: about 200 Japanese characters of a spoken line
// with two colour runs, as a scenario writes them.
#pragma once

#include <string>

#include "engine/text/text_shaper.h"
#include "engine/ui/rich_text.h"

namespace Bench {

inline std::string JapaneseMessage() {
  const std::string sentence = "今日は朝から雨が降っていたけれど、昼過ぎには晴れて、街の空気が少しだけ澄んでいた。";
  std::string text = "「ねえ、<color=#FF6060>あの約束</color>を覚えてる？」";
  while (Engine::Text::DecodeUtf8(Engine::UI::RichText::Strip(text)).size() < 170) text += sentence;
  text += "彼女は<color=#60A0FF>小さな声</color>でそう言って、窓の外を見た。";
  return text;
}

}  // namespace Bench
