// What the stage's objects (background, film, character sprites) use of the running game:
// the frame loop, the renderer their materials live in, pictures by resource name, the screen
// capture of a transition, the interpreter's skip state and the list of stage materials that
// the film's monochrome and negative looks are written to.
#pragma once

#include <functional>
#include <vector>

#include "engine/render/render_types.h"

namespace Engine {
class FrameLoop;
}
namespace Engine::Render {
class IRenderer;
}
namespace Engine::UI {
class ITextureProvider;
}

namespace ADV::Stage {

// The picture on screen, for a transition to lay over the changing stage.
class IScreenCapture {
 public:
  virtual ~IScreenCapture() = default;
  // At the end of the drawn frame after the current one (two end-of-frame points from now),
  // the stage as drawn, as a new texture; an invalid texture when nothing is drawn.
  virtual void Capture(std::function<void(Engine::Render::TextureId)> done) = 0;
};

struct StageContext {
  Engine::FrameLoop* loop = nullptr;
  // Null when nothing is drawn (a headless run without pictures): no material is made.
  Engine::Render::IRenderer* renderer = nullptr;
  Engine::UI::ITextureProvider* textures = nullptr;
  IScreenCapture* capture = nullptr;
  // -1 normal play, 0 silent fast-forward, positive while the player skips.
  std::function<int()> skip = [] { return -1; };
  // Every stage material (the background's, each sprite's): the film writes "_gray" and
  // "_negative" to all of them.
  std::vector<Engine::Render::MaterialId>* materials = nullptr;
};

}  // namespace ADV::Stage
