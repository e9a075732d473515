// What the character-sprite tests share: the stage fakes (pictures by name, a renderer that keeps
// every material parameter) and a stage with a sprite layer and a pool.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/node.h"
#include "stage/bustshot_manager.h"
#include "stage_fakes.h"

namespace ADV::Stage::Testing {

// The shared fakes, under the names these tests use.
using FakeTextures = PictureTable;

// A 1280 x 720 stage with its sprite layer and a pool of 3 bustshots and 3 sprites.
struct SpriteStage {
  explicit SpriteStage(bool withRenderer = true, int bustshots = 3, int sprites = 3) {
    layer = BuildStageNodes(root).Find("Bustshots");
    context.loop = &loop;
    context.renderer = withRenderer ? &renderer : nullptr;
    context.textures = &textures;
    context.skip = [this] { return skip; };
    context.materials = &materials;
    resources = BustshotResources(&textures);
    resources.loadText = [this](std::string_view name) -> std::optional<std::string> {
      const auto it = texts.find(std::string(name));
      if (it == texts.end()) return std::nullopt;
      return it->second;
    };
    manager = std::make_unique<BustshotManager>(*layer, context, resources,
                                                BustshotManager::Configuration{bustshots, sprites, 1.0f});
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop.RunLogicalFrame();
      loop.EndFrame();
    }
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5) + 1); }

  Engine::FrameLoop loop;
  Engine::UI::Canvas canvas;  // so that tests can see what a frame redraws
  Engine::UI::Node& root = canvas.Root();
  Engine::UI::Node* layer = nullptr;
  ParameterRenderer renderer;
  FakeTextures textures;
  std::vector<Engine::Render::MaterialId> materials;
  std::map<std::string, std::vector<std::string>>& folders = textures.folders;
  std::map<std::string, std::string> texts;
  int skip = -1;
  StageContext context;
  BustshotResources resources;
  std::unique_ptr<BustshotManager> manager;
};

}  // namespace ADV::Stage::Testing
