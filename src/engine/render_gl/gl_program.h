// A linked GL program and what it exposes: the uniforms a material sets by name. Compiling
// returns the driver's message instead of failing loudly, so a broken shader becomes a logged
// error and a stand-in, never a stopped game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Render {

struct GlUniform {
  std::string name;
  int location = -1;
  unsigned type = 0;  // GL_FLOAT, GL_FLOAT_VEC4, GL_SAMPLER_2D, ...
};

struct GlProgramBuild;

class GlProgram {
 public:
  static GlProgramBuild Build(std::string_view vertexSource, std::string_view fragmentSource);

  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  unsigned Name() const { return name_; }
  const std::vector<GlUniform>& Uniforms() const { return uniforms_; }
  const GlUniform* Find(std::string_view uniform) const;
  int Location(std::string_view uniform) const;

 private:
  explicit GlProgram(unsigned name);
  void ListUniforms();

  unsigned name_ = 0;
  std::vector<GlUniform> uniforms_;
};

struct GlProgramBuild {
  std::optional<GlProgram> program;
  std::string error;  // the compiler's or linker's log when there is no program
};

}  // namespace Engine::Render
