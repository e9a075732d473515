/*
 * Derives the rows that turn Y, U and V texels into RGB from a matrix's red and blue luma weights
 * and the value range, and picks a matrix by height for streams that name none.
 */
#include "engine/video/yuv_picture.h"

namespace Engine::Video {

namespace {

struct LumaWeights {
  float red;
  float blue;
};

LumaWeights WeightsOf(YuvMatrix matrix) {
  switch (matrix) {
    case YuvMatrix::Bt601: return {0.299f, 0.114f};
    case YuvMatrix::Bt2020: return {0.2627f, 0.0593f};
    case YuvMatrix::Bt709: break;
  }
  return {0.2126f, 0.0722f};
}

}  // namespace

YuvToRgbRows YuvToRgb(YuvColor color) {
  const auto [kr, kb] = WeightsOf(color.matrix);
  // The three weights add up to 1, so white stays white.
  const float kg = 1.0f - kr - kb;
  // Y' = lumaScale · y + lumaOffset and Pb, Pr = chromaScale · u, v + chromaOffset, with Y' in
  // 0..1 and Pb, Pr in -0.5..0.5.
  const float lumaScale = color.fullRange ? 1.0f : 255.0f / 219.0f;
  // In video range, Y 235 gives 235/219 - 16/219 = 1 and Y 16 gives 0.
  const float lumaOffset = color.fullRange ? 0.0f : -16.0f / 219.0f;
  const float chromaScale = color.fullRange ? 1.0f : 255.0f / 224.0f;
  const float chromaOffset = color.fullRange ? -128.0f / 255.0f : -128.0f / 224.0f;
  const float redFromPr = 2.0f * (1.0f - kr);
  const float blueFromPb = 2.0f * (1.0f - kb);
  const float greenFromPb = -blueFromPb * kb / kg;
  const float greenFromPr = -redFromPr * kr / kg;
  const auto row = [&](float fromPb, float fromPr) {
    // U and V share one offset, so their constant parts fold into the row's last element.
    return Render::Vector4{lumaScale, fromPb * chromaScale, fromPr * chromaScale,
                           lumaOffset + (fromPb + fromPr) * chromaOffset};
  };
  return {row(0.0f, redFromPr), row(greenFromPb, greenFromPr), row(blueFromPb, 0.0f)};
}

YuvMatrix GuessMatrix(int height) { return height >= 720 ? YuvMatrix::Bt709 : YuvMatrix::Bt601; }

}  // namespace Engine::Video
