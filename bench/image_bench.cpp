// Picture decoding and encoding at stage size. The decode of a 1280 x 720 PNG through
// DecodeImage is measured beside the same decode through bare spng calls: the checks and the
// result type of ours must stay within 1.5 times of the codec's own time. The encode is that of
// a save thumbnail or screenshot, the scale the thumbnail's halving.
#include <benchmark/benchmark.h>
#include <spng.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/image/image_decoder.h"
#include "engine/image/image_scaler.h"
#include "engine/image/png_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A background-like picture: soft gradients, a few shapes, some grain; optionally a sprite-like
// alpha (opaque inside an ellipse, soft edge, clear outside).
Engine::Image StageLikePicture(bool withAlpha) {
  Engine::Image image = Engine::MakeImage(1280, 720, {0, 0, 0, 255});
  std::mt19937 random(42);
  std::uniform_int_distribution<int> grain(-6, 6);
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4];
      const bool window = (x / 160 + y / 120) % 3 == 0;
      const double r = 90 + 100.0 * x / 1280 + (window ? 40 : 0);
      const double g = 60 + 120.0 * y / 720;
      const double b = 140 + 60 * std::sin(x / 90.0) * std::cos(y / 70.0);
      p[0] = static_cast<std::uint8_t>(std::clamp(r + grain(random), 0.0, 255.0));
      p[1] = static_cast<std::uint8_t>(std::clamp(g + grain(random), 0.0, 255.0));
      p[2] = static_cast<std::uint8_t>(std::clamp(b + grain(random), 0.0, 255.0));
      if (withAlpha) {
        const double dx = (x - 640) / 420.0, dy = (y - 360) / 340.0;
        p[3] = static_cast<std::uint8_t>(std::clamp((1.0 - std::sqrt(dx * dx + dy * dy)) * 2000, 0.0, 255.0));
      }
    }
  }
  return image;
}

// Encoded the way an asset tool would: spng's default compression and filter choice.
Bytes AssetPng(const Engine::Image& image, bool withAlpha) {
  spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{1280, 720, 8, static_cast<std::uint8_t>(withAlpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR), 0, 0, 0};
  spng_set_ihdr(context, &header);
  Bytes data;
  for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
    data.insert(data.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(at),
                image.pixels.begin() + static_cast<std::ptrdiff_t>(at + (withAlpha ? 4 : 3)));
  }
  spng_encode_image(context, data.data(), data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t size = 0;
  int error = 0;
  auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(context, &size, &error));
  Bytes png(buffer, buffer + size);
  std::free(buffer);
  spng_ctx_free(context);
  return png;
}

const Bytes& Fixture(bool withAlpha) {
  static const Bytes opaque = AssetPng(StageLikePicture(false), false);
  static const Bytes sprite = AssetPng(StageLikePicture(true), true);
  return withAlpha ? sprite : opaque;
}

void BM_DecodeImagePng(benchmark::State& state) {
  const Bytes& png = Fixture(state.range(0) != 0);
  for (auto _ : state) {
    Engine::DecodeResult result = Engine::DecodeImage(png, "bench.png");
    benchmark::DoNotOptimize(result.image.pixels.data());
  }
  state.SetLabel(std::to_string(png.size()) + " bytes");
}
BENCHMARK(BM_DecodeImagePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The least a caller of spng does: a context, the buffer, the size, one decode.
void BM_SpngDecodePng(benchmark::State& state) {
  const Bytes& png = Fixture(state.range(0) != 0);
  for (auto _ : state) {
    spng_ctx* context = spng_ctx_new(0);
    spng_set_png_buffer(context, png.data(), png.size());
    std::size_t size = 0;
    spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size);
    std::vector<std::uint8_t> pixels(size);
    spng_decode_image(context, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    spng_ctx_free(context);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_SpngDecodePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodeImageJpeg(benchmark::State& state) {
  const Engine::Image picture = StageLikePicture(false);
  tjhandle compressor = tjInitCompress();
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  tjCompress2(compressor, picture.pixels.data(), 1280, 0, 720, TJPF_RGBA, &buffer, &size, TJSAMP_420, 90, 0);
  const Bytes jpeg(buffer, buffer + size);
  tjFree(buffer);
  tjDestroy(compressor);
  for (auto _ : state) {
    Engine::DecodeResult result = Engine::DecodeImage(jpeg, "bench.jpg");
    benchmark::DoNotOptimize(result.image.pixels.data());
  }
}
BENCHMARK(BM_DecodeImageJpeg)->Unit(benchmark::kMillisecond);

// A screenshot or thumbnail: opaque, so written as RGB.
void BM_EncodePng(benchmark::State& state) {
  const Engine::Image picture = StageLikePicture(false);
  std::size_t size = 0;
  for (auto _ : state) {
    const Bytes png = Engine::EncodePng(picture);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.SetLabel(std::to_string(size) + " bytes");
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

// The same picture with spng's defaults, for the size and time that the faster settings trade.
void BM_SpngEncodeDefaults(benchmark::State& state) {
  const Engine::Image picture = StageLikePicture(false);
  std::size_t size = 0;
  for (auto _ : state) {
    const Bytes png = AssetPng(picture, false);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.SetLabel(std::to_string(size) + " bytes");
}
BENCHMARK(BM_SpngEncodeDefaults)->Unit(benchmark::kMillisecond);

void BM_ScaleToThumbnail(benchmark::State& state) {
  const Engine::Image picture = StageLikePicture(false);
  for (auto _ : state) {
    Engine::Image thumbnail = Engine::ScaleBilinear(picture, 640, 360);
    benchmark::DoNotOptimize(thumbnail.pixels.data());
  }
}
BENCHMARK(BM_ScaleToThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
