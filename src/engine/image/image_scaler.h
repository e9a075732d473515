// Resizes a picture with bilinear filtering: save thumbnails (the stage at half size) and
// pictures fitted to a slot. Sampling is at pixel centres, so halving averages each 2 x 2 block
// and a factor of three picks the centre pixel. Straight alpha is interpolated weighted by
// alpha, so transparent neighbours do not darken the edges of a shape.
#pragma once

#include "engine/image/image.h"

namespace Engine {

// The picture at width x height, in the same alpha form; empty when the source is empty or
// the size is not positive or beyond the decode pixel limit.
Image ScaleBilinear(const Image& source, int width, int height);

}  // namespace Engine
