// What the character-sprite tests share: pictures by name without files, a renderer that keeps
// the last value of every material parameter, and a stage with a sprite layer and a pool.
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

namespace ADV::Stage::Testing {

class FakeTextures final : public Engine::UI::ITextureProvider {
 public:
  Engine::UI::TextureRef Add(const std::string& name, int width, int height) {
    Engine::UI::TextureRef ref{{nextId_++, 1}, {width, height}};
    pictures_[name] = ref;
    return ref;
  }
  Engine::UI::TextureLookup Find(std::string_view name) override {
    lookups.emplace_back(name);
    const auto it = pictures_.find(std::string(name));
    if (it == pictures_.end()) return {};
    return {it->second, true};
  }
  std::vector<std::string> lookups;

 private:
  std::map<std::string, Engine::UI::TextureRef> pictures_;
  std::uint32_t nextId_ = 1;
};

// Keeps parameters by name per material; textures by id.
class ParameterRenderer final : public Engine::Render::IRenderer {
 public:
  using TextureId = Engine::Render::TextureId;
  using MaterialId = Engine::Render::MaterialId;
  TextureId CreateTexture(int, int, std::span<const std::uint8_t>, bool) override { return {next_++, 1}; }
  TextureId CreateSolidTexture(Engine::Color) override { return {next_++, 1}; }
  void UpdateTexture(TextureId, Engine::Render::RectI, std::span<const std::uint8_t>) override {}
  void DestroyTexture(TextureId) override {}
  Engine::Render::TextureSize Size(TextureId) const override { return {}; }
  TextureId WhiteTexture() const override { return {}; }
  TextureId CreateRenderTarget(int, int) override { return {next_++, 1}; }
  MaterialId CreateMaterial(std::string_view, std::string_view source) override {
    sources.emplace_back(source);
    return {next_++, 1};
  }
  void DestroyMaterial(MaterialId material) override { destroyed.push_back(material); }
  void SetFloat(MaterialId m, std::string_view p, float v) override { floats[{m.index, std::string(p)}] = v; }
  void SetVector(MaterialId m, std::string_view p, Engine::Render::Vector4 v) override {
    vectors[{m.index, std::string(p)}] = v;
  }
  void SetColor(MaterialId, std::string_view, Engine::Color) override {}
  void SetTexture(MaterialId m, std::string_view p, TextureId t) override { textures[{m.index, std::string(p)}] = t; }
  void Draw(const Engine::Render::DrawList&, TextureId) override {}
  TextureId CaptureFrame() override { return {}; }
  std::vector<std::uint8_t> ReadStagePixels() override { return {}; }
  std::vector<std::uint8_t> ReadTexturePixels(TextureId) override { return {}; }
  int LastDrawCalls() const override { return 0; }

  float Float(MaterialId m, const std::string& p) const { return floats.at({m.index, p}); }
  Engine::Render::Vector4 Vector(MaterialId m, const std::string& p) const { return vectors.at({m.index, p}); }
  TextureId Texture(MaterialId m, const std::string& p) const { return textures.at({m.index, p}); }

  std::map<std::pair<std::uint32_t, std::string>, float> floats;
  std::map<std::pair<std::uint32_t, std::string>, Engine::Render::Vector4> vectors;
  std::map<std::pair<std::uint32_t, std::string>, TextureId> textures;
  std::vector<std::string> sources;
  std::vector<MaterialId> destroyed;

 private:
  std::uint32_t next_ = 1;
};

// A 1280 x 720 stage with its sprite layer and a pool of 3 bustshots and 3 sprites.
struct SpriteStage {
  explicit SpriteStage(bool withRenderer = true, int bustshots = 3, int sprites = 3) {
    Engine::UI::Node& stage = root.CreateChild("Stage");
    stage.Transform().AnchorMin({0, 0});
    stage.Transform().AnchorMax({1, 1});
    layer = &stage.CreateChild("Bustshots");
    layer->Transform().AnchorMin({0, 0});
    layer->Transform().AnchorMax({1, 1});
    context.loop = &loop;
    context.renderer = withRenderer ? &renderer : nullptr;
    context.textures = &textures;
    context.skip = [this] { return skip; };
    context.materials = &materials;
    resources = BustshotResources(&textures);
    resources.listFolder = [this](std::string_view folder) { return folders[std::string(folder)]; };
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
  std::map<std::string, std::vector<std::string>> folders;
  std::map<std::string, std::string> texts;
  int skip = -1;
  StageContext context;
  BustshotResources resources;
  std::unique_ptr<BustshotManager> manager;
};

}  // namespace ADV::Stage::Testing
