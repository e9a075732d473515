// What the background and film tests draw with: a renderer that keeps every material's
// parameters, solid colours and live textures, a picture table by name, and the stage's nodes
// as the game screen's layout has them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/loop/frame_loop.h"
#include "engine/render/renderer.h"
#include "engine/ui/node.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/texture_provider.h"
#include "stage/stage_context.h"

namespace ADV::Stage::Testing {

// Draws nothing and records what it is told, for tests to read from the public maps. The maps are
// keyed by the index of an id alone, which is enough because indices only count up and are not
// reused after a destroy.
class ParameterRenderer final : public Engine::Render::IRenderer {
 public:
  using TextureId = Engine::Render::TextureId;
  using MaterialId = Engine::Render::MaterialId;

  // The pixels are dropped; only the size is kept, for Size to answer.
  TextureId CreateTexture(int width, int height, std::span<const std::uint8_t>, bool) override {
    return Make(width, height);
  }
  TextureId CreateSingleChannelTexture(int width, int height, std::span<const std::uint8_t>) override {
    return Make(width, height);
  }
  TextureId CreateCoverageTexture(int width, int height) override { return Make(width, height); }
  // The one kind of texture whose content is recorded, so a test can look up its colour in solid
  // by the id's index.
  TextureId CreateSolidTexture(Engine::Color color) override {
    const TextureId id = Make(1, 1);
    solid[id.index] = color;
    return id;
  }
  void UpdateTexture(TextureId, Engine::Render::RectI, std::span<const std::uint8_t>) override {}
  // Destroying a texture twice, or one that was not made here, finds nothing to erase and is
  // counted instead of failing on the spot. The size stays on record, so Size still answers for a
  // destroyed texture.
  void DestroyTexture(TextureId texture) override {
    if (live.erase(texture.index) == 0) ++badDestroys;
  }
  Engine::Render::TextureSize Size(TextureId texture) const override {
    const auto it = sizes.find(texture.index);
    return it == sizes.end() ? Engine::Render::TextureSize{} : it->second;
  }
  // A default id that is not entered in live, so it does not look like a leak; destroying it would
  // count as a bad destroy.
  TextureId WhiteTexture() const override { return {}; }
  TextureId CreateRenderTarget(int width, int height) override { return Make(width, height); }
  MaterialId CreateMaterial(std::string_view name, std::string_view source) override {
    const MaterialId id{nextMaterial_++, 1};
    materialNames[id.index] = std::string(name);
    sources[id.index] = std::string(source);
    return id;
  }
  // Only notes the index. The name, source and parameters stay readable, so a test can still check
  // them afterwards.
  void DestroyMaterial(MaterialId material) override { destroyedMaterials.insert(material.index); }
  // The last write wins and no history is kept, so a test sees the value that a drawn frame would
  // use.
  void SetFloat(MaterialId material, std::string_view parameter, float value) override {
    floats[{material.index, std::string(parameter)}] = value;
  }
  void SetVector(MaterialId material, std::string_view parameter, Engine::Render::Vector4 value) override {
    vectors[{material.index, std::string(parameter)}] = value;
  }
  void SetColor(MaterialId material, std::string_view parameter, Engine::Color value) override {
    colors[{material.index, std::string(parameter)}] = value;
  }
  void SetTexture(MaterialId material, std::string_view parameter, TextureId texture) override {
    textures[{material.index, std::string(parameter)}] = texture;
  }
  void Draw(const Engine::Render::DrawList&, TextureId) override {}
  // Each capture is a new stage-sized texture that stays in live until it is destroyed, so a
  // capture that nobody releases can be noticed.
  TextureId CaptureFrame() override { return Make(1280, 720); }
  std::vector<std::uint8_t> ReadStagePixels() override { return {}; }
  std::vector<std::uint8_t> ReadTexturePixels(TextureId) override { return {}; }
  int LastDrawCalls() const override { return 0; }

  // Gives -1 for a parameter that was never set, which lies outside the 0..1 of the film's looks,
  // so a test can tell unset from a written 0.
  float Float(MaterialId material, const std::string& parameter) const {
    const auto it = floats.find({material.index, parameter});
    return it == floats.end() ? -1.0f : it->second;
  }
  // Unlike Float, this gives a plain default for a parameter never set, so it cannot be told from
  // a default that was written; look in vectors itself when that matters.
  Engine::Render::Vector4 Vector(MaterialId material, const std::string& parameter) const {
    const auto it = vectors.find({material.index, parameter});
    return it == vectors.end() ? Engine::Render::Vector4{} : it->second;
  }
  TextureId Texture(MaterialId material, const std::string& parameter) const {
    const auto it = textures.find({material.index, parameter});
    return it == textures.end() ? TextureId{} : it->second;
  }

  std::map<std::pair<std::uint32_t, std::string>, float> floats;
  std::map<std::pair<std::uint32_t, std::string>, Engine::Render::Vector4> vectors;
  std::map<std::pair<std::uint32_t, std::string>, Engine::Color> colors;
  std::map<std::pair<std::uint32_t, std::string>, TextureId> textures;
  std::map<std::uint32_t, std::string> materialNames;
  std::map<std::uint32_t, std::string> sources;
  std::map<std::uint32_t, Engine::Color> solid;
  std::map<std::uint32_t, Engine::Render::TextureSize> sizes;
  // Indices of the textures made and not yet destroyed; comparing its size before and after an
  // action shows whether the action leaks.
  std::set<std::uint32_t> live;
  std::set<std::uint32_t> destroyedMaterials;
  int badDestroys = 0;

 private:
  // Every texture this class hands out as new comes through here, which keeps sizes and live in
  // step.
  TextureId Make(int width, int height) {
    const TextureId id{nextTexture_++, 1};
    sizes[id.index] = {width, height};
    live.insert(id.index);
    return id;
  }
  // Textures count from 100 and materials from 1, so their indices do not overlap in a test that
  // makes fewer than 100 materials.
  std::uint32_t nextTexture_ = 100;
  std::uint32_t nextMaterial_ = 1;
};

// Pictures by name with their sizes; other names are not found, and logged as the game's provider logs them.
class PictureTable final : public Engine::UI::ITextureProvider {
 public:
  // Adding a name again replaces its entry with a new id, so a test can tell a fresh lookup from a
  // kept reference.
  Engine::UI::TextureRef Add(const std::string& name, int width, int height) {
    return pictures[name] = {{next_++, 1}, {width, height}};
  }
  Engine::UI::TextureLookup Find(std::string_view name) override {
    // Noted before the lookup, so names that are not found are listed too, and repeated requests
    // appear once for each call.
    asked.emplace_back(name);
    const auto it = pictures.find(std::string(name));
    if (it == pictures.end()) {
      Engine::Log::Here(Engine::Log::Level::Error, "picture not found: " + std::string(name));
      return {{}, false};
    }
    return {it->second, true};
  }
  std::vector<Engine::UI::TextureRef> FindFolder(std::string_view folder) override {
    std::vector<Engine::UI::TextureRef> frames;
    // Indexing the map adds an empty entry for an unknown folder, so the result is then an empty
    // list and nothing is logged.
    for (const std::string& name : folders[std::string(folder)]) {
      // Names without a picture are skipped, so the list can be shorter than the folder. Lookups
      // made here are not noted in asked.
      if (const auto it = pictures.find(name); it != pictures.end()) frames.push_back(it->second);
    }
    return frames;
  }
  std::map<std::string, Engine::UI::TextureRef> pictures;
  // The picture names of each folder, in the loader's order.
  std::map<std::string, std::vector<std::string>> folders;
  std::vector<std::string> asked;

 private:
  std::uint32_t next_ = 1;
};

// The layout's stage under `parent`, stretched over it: Background, Quake, Bustshots, Film,
// Transition, as ADV.json has them.
inline Engine::UI::Node& BuildStageNodes(Engine::UI::Node& parent) {
  // Anchors at both corners of the parent make the node follow its size. The node is handed back
  // so that creating and stretching fit in one expression.
  const auto stretch = [](Engine::UI::Node& node) {
    node.Transform().AnchorMin({0, 0});
    node.Transform().AnchorMax({1, 1});
    return &node;
  };
  Engine::UI::Node& stage = *stretch(parent.CreateChild("Stage"));
  // These two are centred with a fixed size instead of stretched, so they keep 1280 x 720 whatever
  // size the parent has.
  for (const char* name : {"Background", "Quake"}) {
    Engine::UI::Node& node = stage.CreateChild(name);
    node.Transform().AnchorMin({0.5f, 0.5f});
    node.Transform().AnchorMax({0.5f, 0.5f});
    node.Transform().Size({1280, 720});
    node.AddComponent<Engine::UI::RawImage>();
  }
  for (const char* name : {"Bustshots", "Film", "Transition"}) stretch(stage.CreateChild(name));
  // Find is dereferenced unchecked, so this has to come after the loop that creates Film.
  stage.Find("Film")->AddComponent<Engine::UI::RawImage>();
  return stage;
}

// The order of the members matters: root must exist before BuildStageNodes fills it, and the stage
// must be built before the references below look up its children. The names must match those in
// BuildStageNodes, as the results of Find are dereferenced unchecked.
struct StageNodes {
  Engine::UI::Node root{"ADV"};
  Engine::UI::Node& stage = BuildStageNodes(root);
  Engine::UI::Node& background = *stage.Find("Background");
  Engine::UI::Node& quake = *stage.Find("Quake");
  Engine::UI::Node& bustshots = *stage.Find("Bustshots");
  Engine::UI::Node& film = *stage.Find("Film");
  Engine::UI::Node& overlay = *stage.Find("Transition");
};

// A drawn frame as the game runs one: the logical frame, then its end.
inline void DrawnFrames(Engine::FrameLoop& loop, int count) {
  for (int i = 0; i < count; ++i) {
    loop.RunLogicalFrame();
    loop.EndFrame();
  }
}

}  // namespace ADV::Stage::Testing
