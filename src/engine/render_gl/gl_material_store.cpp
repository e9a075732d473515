/*
 * Builds the GL programs behind materials, keeps each material's parameter values on the CPU and
 * sends them when a batch is drawn. Materials with the same fragment source share one program,
 * found through weak pointers, so it lives only as long as something holds it. Setters just store
 * values; BeginPass resets the cached GL state, and Bind then chooses the program, binds textures
 * and uploads parameters for each batch. That cache lets repeated GL calls be skipped, which holds
 * only while no other code changes the program or texture bindings between BeginPass and the Binds
 * that follow.
 */
#include "engine/render_gl/gl_material_store.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render_gl/gl_texture_store.h"
#include "engine/render_gl/shader_sources.h"

namespace Engine::Render {

namespace {

// Stale material handles draw with the stand-in, under a key no material has.
constexpr std::uint32_t kMagentaKey = 0xFFFFFFFFu;

bool IsFloat(unsigned type) { return type == GL_FLOAT; }
bool IsVector(unsigned type) { return type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4; }
bool IsColor(unsigned type) { return type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4; }
bool IsSampler(unsigned type) { return type == GL_SAMPLER_2D; }

// Names the vertex stage and the renderer set themselves; not material parameters.
bool IsBuiltIn(const std::string& name) { return name.starts_with("u_") || name == "_MainTex"; }

}  // namespace

// Returns null with both build logs in `error` if either built-in program fails, because Bind
// needs the sprite and the magenta program at hand.
std::unique_ptr<GlMaterialStore> GlMaterialStore::Create(int slotCount, std::string& error) {
  GlProgramBuild sprite = GlProgram::Build(ShaderSources::kVertex, ShaderSources::SpriteFragment(slotCount));
  GlProgramBuild magenta = GlProgram::Build(ShaderSources::kVertex, ShaderSources::kMagentaFragment);
  if (!sprite.program || !magenta.program) {
    error = "the built-in sprite shaders do not build: " + sprite.error + magenta.error;
    return nullptr;
  }
  // Locations are read before the programs are moved into their states below.
  const int spriteSurface = sprite.program->Location("u_surface");
  const int magentaSurface = magenta.program->Location("u_surface");
  ProgramState spriteState{std::move(*sprite.program), spriteSurface, {}};
  ProgramState magentaState{std::move(*magenta.program), magentaSurface, {}};
  // glUniform1i writes to the program in use, so this must come first. Sampler units are stored in
  // the program, so setting u_slot0 to unit 0, u_slot1 to unit 1 and so on is needed only once.
  glUseProgram(spriteState.program.Name());
  for (int slot = 0; slot < slotCount; ++slot) {
    glUniform1i(spriteState.program.Location("u_slot" + std::to_string(slot)), slot);
  }
  glUseProgram(0);
  return std::unique_ptr<GlMaterialStore>(new GlMaterialStore(std::move(spriteState), std::move(magentaState), slotCount));
}

GlMaterialStore::GlMaterialStore(ProgramState sprite, ProgramState magenta, int slotCount)
    : sprite_(std::move(sprite)), magenta_(std::move(magenta)), slotCount_(slotCount) {}

GlMaterialStore::~GlMaterialStore() = default;

// Finds a live program built from exactly this source text, or builds one and sets up its sampler
// units. A failed build is not remembered, so the same broken source is compiled again for the
// next material.
std::shared_ptr<GlMaterialStore::ProgramState> GlMaterialStore::ProgramFor(std::string_view fragmentSource,
                                                                          std::string& error) {
  const auto known = programs_.find(fragmentSource);
  if (known != programs_.end()) {
    // An entry can outlive its program; lock() then gives null and the source is built afresh.
    if (std::shared_ptr<ProgramState> shared = known->second.lock()) return shared;
  }
  GlProgramBuild built = GlProgram::Build(ShaderSources::kVertex, ShaderSources::MaterialFragment(fragmentSource));
  if (!built.program) {
    error = built.error;
    return nullptr;
  }
  const int surface = built.program->Location("u_surface");
  auto state = std::make_shared<ProgramState>(ProgramState{std::move(*built.program), surface, {}, 0, {}});
  const GlProgram& program = state->program;
  glUseProgram(program.Name());
  glUniform1i(program.Location("_MainTex"), 0);
  // Unit 0 belongs to _MainTex, so a shader with two samplers of its own gets units 1 and 2.
  int nextUnit = 1;
  for (const GlUniform& uniform : program.Uniforms()) {
    if (IsBuiltIn(uniform.name)) continue;
    Parameter parameter;
    parameter.uniform = uniform;
    if (IsSampler(uniform.type)) {
      parameter.unit = nextUnit++;
      glUniform1i(uniform.location, parameter.unit);
    }
    state->parameters.push_back(std::move(parameter));
  }
  glUseProgram(0);
  // Keeps the cached name in step with the glUseProgram(0) above; otherwise UseProgram could skip
  // a switch that is needed.
  currentProgram_ = 0;
  // Programs of materials all gone are forgotten here, so the table stays as small as what is alive.
  std::erase_if(programs_, [](const auto& entry) { return entry.second.expired(); });
  // The key is a copy of the text, since the caller's view may not outlive this call.
  programs_.insert_or_assign(std::string(fragmentSource), state);
  return state;
}

// A handle comes back even when the shader fails: the material is stored without a program, and
// Bind draws it magenta.
MaterialId GlMaterialStore::CreateMaterial(std::string_view name, std::string_view fragmentSource) {
  Material material;
  material.name = std::string(name);
  material.serial = nextSerial_++;
  std::string error;
  material.state = ProgramFor(fragmentSource, error);
  if (!material.state) {
    Log::Error("material '" + material.name + "': shader does not build, drawing magenta instead: " + error);
    return materials_.Insert(std::move(material));
  }
  // Each material takes its own copy of the list, so values stay separate while the program is
  // shared.
  material.parameters = material.state->parameters;
  return materials_.Insert(std::move(material));
}

// Expired entries stay in the table until the next build, so they are left out of the count. The
// two built-in programs are not in it.
int GlMaterialStore::ProgramCount() const {
  return static_cast<int>(std::count_if(programs_.begin(), programs_.end(),
                                        [](const auto& entry) { return !entry.second.expired(); }));
}

// This may release the last hold on a program, and GL can reuse a deleted program's name.
// Forgetting the current one makes the next UseProgram switch for real instead of trusting an
// equal number.
void GlMaterialStore::Destroy(MaterialId material) {
  if (materials_.Remove(material) && currentProgram_ != 0) currentProgram_ = 0;
}

// Callers must write through the returned pointer at once, as finding a parameter already marks
// the material for upload. Null means there is nothing to set: stale handle, broken shader,
// unknown name or wrong type.
GlMaterialStore::Parameter* GlMaterialStore::FindParameter(MaterialId id, std::string_view parameter,
                                                           const char* kind, bool (*accepts)(unsigned type)) {
  Material* material = materials_.Find(id);
  if (material == nullptr || !material->state) return nullptr;  // stale, or already reported as broken
  const auto found = std::find_if(material->parameters.begin(), material->parameters.end(),
                                  [&](const Parameter& p) { return p.uniform.name == parameter; });
  if (found != material->parameters.end() && accepts(found->uniform.type)) {
    material->dirty = true;
    return &*found;
  }
  // Per-frame setters would repeat the same complaint sixty times a second.
  const std::string key(parameter);
  // Warnings are remembered by name alone, so a second setter of another kind on the same name
  // stays silent.
  if (std::find(material->warned.begin(), material->warned.end(), key) == material->warned.end()) {
    material->warned.push_back(key);
    Log::Warning("material '" + material->name + "': no " + kind + " parameter '" + key + "' (ignored)");
  }
  return nullptr;
}

void GlMaterialStore::SetFloat(MaterialId material, std::string_view parameter, float value) {
  if (Parameter* found = FindParameter(material, parameter, "float", IsFloat)) found->value = {value, 0, 0, 0};
}

// All four components are stored; SendParameters passes on only as many as the uniform has, so a
// vec2 ignores z and w.
void GlMaterialStore::SetVector(MaterialId material, std::string_view parameter, Vector4 value) {
  if (Parameter* found = FindParameter(material, parameter, "vector", IsVector)) {
    found->value = {value.x, value.y, value.z, value.w};
  }
}

void GlMaterialStore::SetColor(MaterialId material, std::string_view parameter, Color value) {
  if (Parameter* found = FindParameter(material, parameter, "colour", IsColor)) {
    // Shaders work premultiplied, like the vertex colours they are combined with.
    const float alpha = std::clamp(value.a, 0.0f, 1.0f);
    // Red 1 at alpha 0.5 is stored as (0.5, 0, 0, 0.5). A vec3 uniform receives the multiplied
    // colour without the alpha.
    found->value = {value.r * alpha, value.g * alpha, value.b * alpha, alpha};
  }
}

// Keeps the handle rather than a GL name; the name is looked up at each bind.
void GlMaterialStore::SetTexture(MaterialId material, std::string_view parameter, TextureId texture) {
  if (Parameter* found = FindParameter(material, parameter, "texture", IsSampler)) found->texture = texture;
}

// Key 0 stands for the default material, and stale handles share one key. A live material with a
// broken shader keeps its own key and turns magenta only in Bind.
BatchMaterial GlMaterialStore::Resolve(MaterialId id) const {
  if (id.IsDefault()) return BatchMaterial{0, 0, true};
  if (materials_.Find(id) == nullptr) return BatchMaterial{kMagentaKey, 0, false};
  return BatchMaterial{id.index, id.generation, false};
}

void GlMaterialStore::BeginPass() {
  currentProgram_ = 0;
  // Sized for the sprite slots plus some material samplers: 8 slots give 16 entries. BindTexture
  // grows it when a unit lies beyond.
  boundTextures_.assign(static_cast<std::size_t>(std::max(slotCount_, 1)) + 8, 0);
}

// The program switch must precede the uniform, which goes to the program in use. `surface` is
// remembered per program because GL keeps uniforms per program. For 1280 x 720 units it is
// (1/1280, 1/720, 1, 0), with -1 as third value when `bottomFirst` is set. Both sizes must be
// non-zero.
void GlMaterialStore::UseProgram(ProgramState& state, float unitsWidth, float unitsHeight, bool bottomFirst) {
  if (currentProgram_ != state.program.Name()) {
    glUseProgram(state.program.Name());
    currentProgram_ = state.program.Name();
  }
  const Vector4 surface{1.0f / unitsWidth, 1.0f / unitsHeight, bottomFirst ? -1.0f : 1.0f, 0.0f};
  if (!(state.surface == surface)) {
    glUniform4f(state.surfaceLocation, surface.x, surface.y, surface.z, surface.w);
    state.surface = surface;
  }
}

void GlMaterialStore::BindTexture(int unit, unsigned name) {
  const auto index = static_cast<std::size_t>(unit);
  if (index >= boundTextures_.size()) boundTextures_.resize(index + 1, 0);
  if (boundTextures_[index] == name) return;
  // glBindTexture acts on the active unit, so the unit is selected first.
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, name);
  boundTextures_[index] = name;
}

// The material is looked up again here, so one destroyed after Resolve also falls to magenta. That
// path returns early, binding no textures and sending no parameters.
void GlMaterialStore::Bind(const SpriteBatch& batch, float unitsWidth, float unitsHeight, bool bottomFirst,
                           const GlTextureStore& textures) {
  Material* material = nullptr;
  if (batch.material.key != 0 && batch.material.key != kMagentaKey) {
    material = materials_.Find(MaterialId{batch.material.key, batch.material.generation});
  }
  if (batch.material.key == 0) {
    UseProgram(sprite_, unitsWidth, unitsHeight, bottomFirst);
  } else if (material == nullptr || !material->state) {
    UseProgram(magenta_, unitsWidth, unitsHeight, bottomFirst);
    return;
  } else {
    UseProgram(*material->state, unitsWidth, unitsHeight, bottomFirst);
  }
  // Batch textures go first: material samplers use units from 1 up and must win where both claim a
  // unit.
  for (int slot = 0; slot < batch.textureCount; ++slot) BindTexture(slot, batch.textures[slot]);
  if (material != nullptr) SendParameters(*material, textures);
}

// Needs the material's program in use, as Bind arranges. Textures are bound on every call, even
// with unchanged values, because other batches share the same units.
void GlMaterialStore::SendParameters(Material& material, const GlTextureStore& textures) {
  for (const Parameter& parameter : material.parameters) {
    if (IsSampler(parameter.uniform.type)) {
      const TextureId texture = parameter.texture.Valid() ? parameter.texture : textures.White();
      BindTexture(parameter.unit, textures.NameOrMagenta(texture));
    }
  }
  // Another material of the same program may have been drawn since: its values are in the program.
  if (!material.dirty && material.state->valuesOf == material.serial) return;
  // With A and B on one program, drawing A, B, A sends A's values twice, though A was not changed
  // in between.
  material.state->valuesOf = material.serial;
  for (const Parameter& parameter : material.parameters) {
    const auto& v = parameter.value;
    switch (parameter.uniform.type) {
      case GL_FLOAT: glUniform1f(parameter.uniform.location, v[0]); break;
      case GL_FLOAT_VEC2: glUniform2f(parameter.uniform.location, v[0], v[1]); break;
      case GL_FLOAT_VEC3: glUniform3f(parameter.uniform.location, v[0], v[1], v[2]); break;
      case GL_FLOAT_VEC4: glUniform4f(parameter.uniform.location, v[0], v[1], v[2], v[3]); break;
      // Samplers land here; their unit was fixed when the program was built.
      default: break;
    }
  }
  material.dirty = false;
}

}  // namespace Engine::Render
