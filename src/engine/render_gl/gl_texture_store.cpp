/*
 * Keeps GL textures in a handle table and does all their uploads, conversions and deletions. The
 * creating methods validate or prepare their input and then share Allocate, which makes the GL
 * object and inserts its record; targets also get a framebuffer. The layout and source format kept
 * in that record decide later how Update reads its bytes and how Read presents them. Methods that
 * call GL need the context current, and several leave the texture or framebuffer binding changed.
 * The white and magenta textures live as long as the store, which lets stale handles fall back to
 * magenta.
 */
#include "engine/render_gl/gl_texture_store.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace Engine::Render {

namespace {

// Widens before multiplying, so large dimensions do not overflow int.
std::size_t ByteCount(int width, int height, std::size_t bytesPerPixel = 4) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel;
}

struct GlFormat {
  GLint internal;
  GLenum format;
  GLint unpackAlignment;  // rows of one-byte pixels are packed tight, whatever their width
};

// Red and Coverage share the same storage and differ only in the swizzle that Allocate sets.
GlFormat FormatOf(GlLayout layout) {
  switch (layout) {
    case GlLayout::Rgb: return {GL_RGB8, GL_RGB, 4};
    case GlLayout::Red:
    case GlLayout::Coverage: return {GL_R8, GL_RED, 1};
    case GlLayout::Rgba: break;
  }
  return {GL_RGBA8, GL_RGBA, 4};
}

// Out-of-range values are clamped and the rest rounded to nearest: 0.5 becomes 127.5, then 128.
std::uint8_t ColorByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Adding 127 makes the integer division round to nearest: 101 at alpha 128 gives (12928 + 127) /
// 255 = 51, where truncation would give 50. Opaque pixels are unchanged and trailing bytes short
// of a whole pixel are ignored. Running it twice on the same data would darken translucent pixels.
void Premultiply(std::span<std::uint8_t> rgba) {
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned alpha = rgba[i + 3];
    if (alpha == 255) continue;
    for (std::size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
  }
}

GlTextureStore::GlTextureStore() {
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  white_ = CreateSolid(Color{1, 1, 1, 1});
  magenta_ = CreateSolid(Color{1, 0, 1, 1});
  // CreateSolid makes ordinary textures, so the flag is set afterwards; from then on Update and
  // Destroy refuse these two.
  textures_.Find(white_)->builtIn = true;
  textures_.Find(magenta_)->builtIn = true;
}

// Releases the GL objects directly instead of through Destroy, which would keep the built-in
// textures. The GL context must still be current.
GlTextureStore::~GlTextureStore() {
  textures_.ForEach([](GlTexture& texture) {
    if (texture.framebuffer != 0) glDeleteFramebuffers(1, &texture.framebuffer);
    glDeleteTextures(1, &texture.name);
  });
}

bool GlTextureStore::CheckSize(int width, int height, const char* what) const {
  if (width > 0 && height > 0 && width <= maxSize_ && height <= maxSize_) return true;
  Log::Error(std::string("renderer: cannot make a ") + what + " of " + std::to_string(width) + " x " +
             std::to_string(height) + " pixels (the GPU allows 1 to " + std::to_string(maxSize_) + ")");
  return false;
}

// Does no checking: callers must have validated the size and supplied enough bytes. Null pixels
// reserve storage with undefined contents, which is why targets are cleared afterwards. The new
// texture stays bound.
TextureId GlTextureStore::Allocate(int width, int height, GlLayout layout, const void* pixels) {
  GlTexture texture;
  texture.width = width;
  texture.height = height;
  texture.layout = layout;
  const GlFormat format = FormatOf(layout);
  glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
  // be incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Unpack alignment is context state shared by all uploads, so it is set each time. At alignment
  // 4, a one-byte row 5 pixels wide would be read as 8 bytes, skewing the image and running past
  // the data.
  glPixelStorei(GL_UNPACK_ALIGNMENT, format.unpackAlignment);
  if (layout == GlLayout::Coverage) {
    // All four channels read the stored byte, so the sprite shader's multiplication by the tint
    // works for coverage without a special case.
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
      glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }
  }
  glTexImage2D(GL_TEXTURE_2D, 0, format.internal, width, height, 0, format.format, GL_UNSIGNED_BYTE, pixels);
  return textures_.Insert(texture);
}

// Returns a default handle on a bad size or short data; surplus bytes are ignored.
TextureId GlTextureStore::Create(int width, int height, std::span<const std::uint8_t> rgba, bool premultiplied) {
  if (!CheckSize(width, height, "texture")) return {};
  if (rgba.size() < ByteCount(width, height)) {
    Log::Error("renderer: texture of " + std::to_string(width) + " x " + std::to_string(height) + " given " +
               std::to_string(rgba.size()) + " bytes, needs " + std::to_string(ByteCount(width, height)));
    return {};
  }
  TextureId id;
  if (premultiplied) {
    id = Allocate(width, height, GlLayout::Rgba, rgba.data());
  } else {
    // The caller's pixels are read-only, so the conversion works on a copy trimmed to the bytes
    // needed.
    std::vector<std::uint8_t> converted(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(ByteCount(width, height)));
    Premultiply(converted);
    id = Allocate(width, height, GlLayout::Rgba, converted.data());
  }
  // Remembered so that Update converts later pixels the same way as the first upload.
  textures_.Find(id)->premultipliedSource = premultiplied;
  return id;
}

TextureId GlTextureStore::CreateSingleChannel(int width, int height, std::span<const std::uint8_t> values) {
  if (!CheckSize(width, height, "single-channel texture")) return {};
  if (values.size() < ByteCount(width, height, 1)) {
    Log::Error("renderer: single-channel texture of " + std::to_string(width) + " x " + std::to_string(height) +
               " given " + std::to_string(values.size()) + " bytes, needs " + std::to_string(ByteCount(width, height, 1)));
    return {};
  }
  return Allocate(width, height, GlLayout::Red, values.data());
}

TextureId GlTextureStore::CreateCoverage(int width, int height) {
  if (!CheckSize(width, height, "glyph page")) return {};
  // Zeros make the page start fully transparent; passing null would leave its contents undefined.
  const std::vector<std::uint8_t> clear(ByteCount(width, height, 1), 0);
  return Allocate(width, height, GlLayout::Coverage, clear.data());
}

// Multiplies by alpha before rounding to bytes: red 1 at alpha 0.5 is stored as (128, 0, 0, 128).
TextureId GlTextureStore::CreateSolid(Color color) {
  const float alpha = std::clamp(color.a, 0.0f, 1.0f);
  const std::array<std::uint8_t, 4> pixel = {ColorByte(color.r * alpha), ColorByte(color.g * alpha),
                                             ColorByte(color.b * alpha), ColorByte(alpha)};
  return Allocate(1, 1, GlLayout::Rgba, pixel.data());
}

// On failure the framebuffer stays recorded in the texture, so the caller's Destroy releases both.
// Framebuffer 0 is bound on return, whatever was bound before.
bool GlTextureStore::AttachFramebuffer(GlTexture& texture) {
  glGenFramebuffers(1, &texture.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, texture.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.name, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // A scissor left enabled by earlier drawing would restrict the clear and leave undefined
    // pixels outside it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

TextureId GlTextureStore::CreateTarget(int width, int height) {
  if (!CheckSize(width, height, "render target")) return {};
  const TextureId id = Allocate(width, height, GlLayout::Rgba, nullptr);
  if (!AttachFramebuffer(*textures_.Find(id))) {
    Log::Error("renderer: the GPU cannot draw into a " + std::to_string(width) + " x " + std::to_string(height) +
               " target");
    Destroy(id);
    return {};
  }
  return id;
}

// A failed attachment is reported only by the default handle returned, whereas a refused size is
// also logged.
TextureId GlTextureStore::CreateRgbTarget(int width, int height) {
  if (!CheckSize(width, height, "captured frame")) return {};
  const TextureId id = Allocate(width, height, GlLayout::Rgb, nullptr);
  if (!AttachFramebuffer(*textures_.Find(id))) {
    Destroy(id);
    return {};
  }
  return id;
}

// The texture and its handle stay valid; Read then makes a temporary framebuffer for it. Stale
// handles and textures without a framebuffer are ignored.
void GlTextureStore::ReleaseFramebuffer(TextureId id) {
  GlTexture* texture = textures_.Find(id);
  if (texture == nullptr || texture->framebuffer == 0) return;
  glDeleteFramebuffers(1, &texture->framebuffer);
  texture->framebuffer = 0;
}

void GlTextureStore::Update(TextureId id, RectI region, std::span<const std::uint8_t> pixels) {
  const GlTexture* texture = textures_.Find(id);
  if (texture == nullptr || texture->builtIn || texture->layout == GlLayout::Rgb) {
    Log::Error("renderer: cannot update this texture (stale, built in or without alpha)");
    return;
  }
  const std::size_t bytesPerPixel = texture->layout == GlLayout::Red || texture->layout == GlLayout::Coverage ? 1 : 4;
  // Subtracting the region's size instead of adding it to x or y avoids integer overflow. In a
  // texture 100 wide, a region 30 wide fits at x 70 but not at 71.
  const bool inside = region.x >= 0 && region.y >= 0 && region.width > 0 && region.height > 0 &&
                      region.x <= texture->width - region.width && region.y <= texture->height - region.height;
  if (!inside || pixels.size() < ByteCount(region.width, region.height, bytesPerPixel)) {
    Log::Error("renderer: texture update outside the texture or with too few bytes; ignored");
    return;
  }
  // Declared outside the branch because data may point into it until the upload is done.
  std::vector<std::uint8_t> converted;
  const std::uint8_t* data = pixels.data();
  // Targets and solid textures keep the default premultipliedSource of true, so their updates are
  // uploaded unchanged.
  if (texture->layout == GlLayout::Rgba && !texture->premultipliedSource) {
    converted.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(ByteCount(region.width, region.height)));
    Premultiply(converted);
    data = converted.data();
  }
  const GlFormat format = FormatOf(texture->layout);
  glBindTexture(GL_TEXTURE_2D, texture->name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, format.unpackAlignment);
  glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, format.format, GL_UNSIGNED_BYTE,
                  data);
}

void GlTextureStore::Destroy(TextureId id) {
  const GlTexture* found = textures_.Find(id);
  if (found == nullptr) return;
  if (found->builtIn) {
    Log::Warning("renderer: the built-in white and magenta textures stay");
    return;
  }
  // Removal frees the slot and advances its generation, so copies of this handle go stale. The
  // record is moved out first because its GL names are still needed for the deletions.
  std::optional<GlTexture> texture = textures_.Remove(id);
  if (texture->framebuffer != 0) glDeleteFramebuffers(1, &texture->framebuffer);
  glDeleteTextures(1, &texture->name);
}

// The fallback lookup cannot fail, because Destroy refuses to remove the magenta texture.
unsigned GlTextureStore::NameOrMagenta(TextureId id) const {
  const GlTexture* texture = textures_.Find(id);
  return texture != nullptr ? texture->name : textures_.Find(magenta_)->name;
}

std::vector<std::uint8_t> GlTextureStore::Read(TextureId id) const {
  const GlTexture* texture = textures_.Find(id);
  if (texture == nullptr) return {};
  GLuint framebuffer = texture->framebuffer;
  GLuint temporary = 0;
  // glReadPixels reads from a framebuffer, so a texture without one is attached to a temporary one
  // just for this call.
  if (framebuffer == 0) {
    glGenFramebuffers(1, &temporary);
    glBindFramebuffer(GL_FRAMEBUFFER, temporary);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name, 0);
    framebuffer = temporary;
  }
  // The result is four bytes a pixel whatever the layout, since the read below asks for RGBA.
  std::vector<std::uint8_t> pixels(ByteCount(texture->width, texture->height));
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, texture->width, texture->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (temporary != 0) glDeleteFramebuffers(1, &temporary);
  // Reading ignores the swizzle: the one stored channel arrives as red.
  if (texture->layout == GlLayout::Coverage) {
    // Copies red to the other channels to match sampling: (90, 0, 0, 255) becomes (90, 90, 90,
    // 90).
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) pixels[i + 1] = pixels[i + 2] = pixels[i + 3] = pixels[i];
  }
  return pixels;
}

}  // namespace Engine::Render
