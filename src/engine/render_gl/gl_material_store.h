// Materials: programs made from a fragment shader on the shared sprite vertex stage, with
// their named parameters kept on the CPU and sent when changed. The default sprite material and
// the magenta stand-in live here too. A shader that does not build leaves a material that
// draws magenta, so the game goes on and the fault is visible. Materials made from one source
// share one program (on a software GL each program costs megabytes of compiled code); the values
// a program holds are then those of the material drawn with it last, sent again on a switch.
#pragma once

#include <array>
#include <cstdint>
#include <map>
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
  // How many material programs are alive (built once per distinct source).
  int ProgramCount() const;
  void Destroy(MaterialId material);
  void SetFloat(MaterialId material, std::string_view parameter, float value);
  void SetVector(MaterialId material, std::string_view parameter, Vector4 value);
  void SetColor(MaterialId material, std::string_view parameter, Color value);
  void SetTexture(MaterialId material, std::string_view parameter, TextureId texture);

  BatchMaterial Resolve(MaterialId material) const;
  // Forgets which program and textures are bound: something else may have used the context.
  void BeginPass();
  // Makes the batch's program current, its parameters sent and its textures bound, for a
  // surface of `unitsWidth` x `unitsHeight` whose rows run bottom first when `bottomFirst`.
  void Bind(const SpriteBatch& batch, float unitsWidth, float unitsHeight, bool bottomFirst,
            const GlTextureStore& textures);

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
    std::uint64_t valuesOf = 0;  // the material whose parameter values the program holds
    std::vector<Parameter> parameters;  // as a new material of this program starts them
  };
  struct Material {
    std::string name;
    std::shared_ptr<ProgramState> state;  // none: the shader did not build; draws magenta
    std::uint64_t serial = 0;  // never reused, unlike a handle's slot
    std::vector<Parameter> parameters;
    bool dirty = true;
    std::vector<std::string> warned;
  };

  GlMaterialStore(ProgramState sprite, ProgramState magenta, int slotCount);
  Parameter* FindParameter(MaterialId material, std::string_view parameter, const char* kind,
                           bool (*accepts)(unsigned type));
  void UseProgram(ProgramState& state, float unitsWidth, float unitsHeight, bool bottomFirst);
  void BindTexture(int unit, unsigned name);
  void SendParameters(Material& material, const GlTextureStore& textures);
  // The program built from `fragmentSource`, shared with the materials alive that have it;
  // null when it does not build (`error` then says why).
  std::shared_ptr<ProgramState> ProgramFor(std::string_view fragmentSource, std::string& error);

  ProgramState sprite_;
  ProgramState magenta_;
  int slotCount_;
  HandleTable<MaterialId, Material> materials_;
  std::map<std::string, std::weak_ptr<ProgramState>, std::less<>> programs_;
  std::uint64_t nextSerial_ = 1;
  unsigned currentProgram_ = 0;
  std::vector<unsigned> boundTextures_;
};

}  // namespace Engine::Render
