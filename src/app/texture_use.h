// Which textures the canvas holds: every picture of every graphic below a node, shown or
// not, so that the picture cache can tell what nothing uses any more.
#pragma once

#include <functional>

#include "engine/render/render_types.h"
#include "engine/ui/node.h"

namespace App {

// Calls `visit` for each texture a raw image, an image or a transition overlay below `root`
// (itself included) holds, once per holder.
void VisitUsedTextures(const Engine::UI::Node& root, const std::function<void(Engine::Render::TextureId)>& visit);

}  // namespace App
