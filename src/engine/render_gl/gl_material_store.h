// Materials: programs made from a fragment shader on the shared sprite vertex stage, with
// their named parameters kept on the CPU and sent when changed. The default sprite material and
// the magenta stand-in live here too. A shader that does not build leaves a material that
// draws magenta, so the game goes on and the fault is visible.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_types.h"
#include "engine/render_gl/gl_program.h"
#include "engine/render_gl/handle_table.h"
#include "engine/render_gl/sprite_batcher.h"

namespace Engine::Render {

class GlTextureStore;

class GlMaterialStore {
 public:
  // Needs a current GL context. None, with `error` set, when the built-in shaders do not build
  // (then the GL implementation is unusable for drawing at all).
  static std::unique_ptr<GlMaterialStore> Create(int slotCount, std::string& error);
  ~GlMaterialStore();

  MaterialId CreateMaterial(std::string_view name, std::string_view fragmentSource);
  void Destroy(MaterialId material);
  void SetFloat(MaterialId material, std::string_view parameter, float value);
  void SetVector(MaterialId material, std::string_view parameter, Vector4 value);
  void SetColor(MaterialId material, std::string_view parameter, Color value);
  void SetTexture(MaterialId material, std::string_view parameter, TextureId texture);

  BatchMaterial Resolve(MaterialId material) const;
  // Forgets which program and textures are bound: something else may have used the context.
  void BeginPass();
  // Makes the batch's program current, its parameters sent and its textures bound, for a
  // surface of `unitsWidth` x `unitsHeight`.
  void Bind(const SpriteBatch& batch, float unitsWidth, float unitsHeight, const GlTextureStore& textures);

 private:
  struct Parameter {
    GlUniform uniform;
    std::array<float, 4> value{};
    TextureId texture;
    int unit = 0;
  };
  struct ProgramState {
    GlProgram program;
    int surfaceLocation = -1;
    Vector4 surface{};
  };
  struct Material {
    std::string name;
    std::optional<ProgramState> state;  // none: the shader did not build; draws magenta
    std::vector<Parameter> parameters;
    bool dirty = true;
    std::vector<std::string> warned;
  };

  GlMaterialStore(ProgramState sprite, ProgramState magenta, int slotCount);
  Parameter* FindParameter(MaterialId material, std::string_view parameter, const char* kind,
                           bool (*accepts)(unsigned type));
  void UseProgram(ProgramState& state, float unitsWidth, float unitsHeight);
  void BindTexture(int unit, unsigned name);
  void SendParameters(Material& material, const GlTextureStore& textures);

  ProgramState sprite_;
  ProgramState magenta_;
  int slotCount_;
  HandleTable<MaterialId, Material> materials_;
  unsigned currentProgram_ = 0;
  std::vector<unsigned> boundTextures_;
};

}  // namespace Engine::Render
