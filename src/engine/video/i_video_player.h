// A movie player as game code drives it: given a movie file's bytes it prepares in the
// background, then plays, showing its pictures in one texture of the movie's size and its sound
// through the mixer. Everything here is called on the main thread, once a frame through Update.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/bytes.h"
#include "engine/render/render_types.h"

namespace Engine::Video {

class IVideoPlayer {
 public:
  virtual ~IVideoPlayer() = default;

  // The movie to play; an earlier one stops. Empty bytes leave the player without a clip.
  virtual void Open(std::shared_ptr<const Bytes> bytes, std::string name) = 0;
  // Stops and forgets the movie.
  virtual void Close() = 0;
  virtual bool HasClip() const = 0;
  // Starts reading the movie's header and decoding its first pictures in the background.
  virtual void Prepare() = 0;
  // The header has been read (or found unusable: such a movie plays as one that has ended).
  virtual bool IsPrepared() const = 0;
  virtual void Play() = 0;
  // Back to the state after Open: nothing decoded, nothing shown, no sound.
  virtual void Stop() = 0;
  // From Play until Stop; a movie that reached its end still counts as playing.
  virtual bool IsPlaying() const = 0;
  // Once a frame while playing: moves the movie's clock on by `deltaSeconds` of game time (or
  // to its sound's position) and shows the picture due.
  virtual void Update(double deltaSeconds) = 0;

  // Frames of the movie: the container's count until the end is found, then the frames there
  // were. The current frame is the one shown; it equals the frame count once the last frame
  // has been shown for its whole duration, or at once for a movie that cannot be decoded.
  virtual std::int64_t FrameCount() const = 0;
  virtual std::int64_t CurrentFrame() const = 0;
  // The texture the pictures are shown in; invalid before the first picture.
  virtual Render::TextureId Texture() const = 0;
  virtual Render::TextureSize TextureSize() const = 0;
  // The material to draw the texture with; the default one for a texture that holds RGBA.
  virtual Render::MaterialId Material() const { return {}; }
  // 0..1, the volume of the movie's sound.
  virtual void SetAudioVolume(float volume) = 0;
};

}  // namespace Engine::Video
