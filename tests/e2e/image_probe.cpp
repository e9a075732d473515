// advplay_image_probe: measures PNG pictures for the end-to-end scripts, which set the bounds.
//   advplay_image_probe diff A.png B.png     "MEAN BLURRED_MAX": mean absolute difference per
//                                            colour channel, and the largest after a 9 × 9 blur
//   advplay_image_probe closest A.png B...   "MEAN BLURRED_MAX FILE" of the B nearest to A (by the
//                                            blurred max): A against the frames of a moment that moves
//   advplay_image_probe letterbox IMG.png    "BAR_MAX EDGE_MEAN BAR_PIXELS" of the centred 16:9 stage
//   advplay_image_probe corners IMG.png      "BAR_MAX R,G,B R,G,B R,G,B R,G,B": the bars' brightest
//                                            channel and the mean colours near the stage's corners
//                                            (top left, top right, bottom left, bottom right)
// Status 2 on bad arguments or a file that is not a PNG picture.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/image/image_decoder.h"
#include "support/image_difference.h"
#include "support/screenshot_pixels.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: advplay_image_probe diff A.png B.png | closest A.png B.png... | letterbox IMG.png | corners IMG.png\n");
  return 2;
}

bool Read(const char* path, Engine::Image& image) {
  Engine::DecodeResult decoded = Engine::TryDecodeImage(TestSupport::ReadBytes(path), path);
  if (decoded.image.Empty()) {
    std::fprintf(stderr, "advplay_image_probe: %s is not a picture that can be read\n", path);
    return false;
  }
  image = std::move(decoded.image);
  // Opaque screenshots are the same either way; a picture with alpha is compared as it shows.
  if (image.premultiplied) Engine::Unpremultiply(image);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "diff") == 0) {
    Engine::Image a, b;
    if (!Read(argv[2], a) || !Read(argv[3], b)) return 2;
    if (a.width != b.width || a.height != b.height) {
      std::fprintf(stderr, "advplay_image_probe: %dx%d and %dx%d differ in size\n", a.width, a.height, b.width, b.height);
      return 2;
    }
    const TestSupport::Difference d = TestSupport::Compare(a, b);
    std::printf("%.3f %.2f\n", d.mean, d.blurredMax);
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "closest") == 0) {
    Engine::Image a, b;
    if (!Read(argv[2], a)) return 2;
    TestSupport::Difference best{255, 255};
    const char* nearest = argv[3];
    for (int i = 3; i < argc; ++i) {
      if (!Read(argv[i], b)) return 2;
      const TestSupport::Difference d = TestSupport::Compare(a, b);
      if (d.blurredMax < best.blurredMax || (d.blurredMax == best.blurredMax && d.mean < best.mean)) {
        best = d;
        nearest = argv[i];
      }
    }
    std::printf("%.3f %.2f %s\n", best.mean, best.blurredMax, nearest);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "letterbox") == 0) {
    Engine::Image image;
    if (!Read(argv[2], image)) return 2;
    const TestSupport::Letterbox l = TestSupport::MeasureLetterbox(image);
    std::printf("%d %.1f %d\n", l.barMax, l.edgeMean, l.barPixels);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "corners") == 0) {
    Engine::Image image;
    if (!Read(argv[2], image)) return 2;
    std::printf("%d", TestSupport::MeasureLetterbox(image).barMax);
    for (const TestSupport::Rgb& c : TestSupport::StageCorners(image)) std::printf(" %d,%d,%d", c.r, c.g, c.b);
    std::printf("\n");
    return 0;
  }
  return Usage();
}
