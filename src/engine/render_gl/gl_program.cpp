/*
 * Turns two shader sources into a linked program and reads its active uniforms once, so that later
 * lookups by name stay on the CPU. Build compiles each stage, links them and hands the GL name to
 * a GlProgram, which from then on owns it and deletes it when destroyed. A failed step frees what
 * was made before it and returns the driver's log in place of a program. Building, destroying and
 * assigning over a live program all call GL, so the context must be current for them.
 */
#include "engine/render_gl/gl_program.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <utility>

namespace Engine::Render {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing NUL and is 0 when there is no log. One character is
  // kept at least, and the loop below strips the NUL and trailing newlines, so an empty log comes
  // out as an empty string.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // The length goes along with the pointer because a string_view need not end in a NUL.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgramBuild GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource) {
  std::string error;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (vertex == 0) return {std::nullopt, error};
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return {std::nullopt, error};
  }
  const GLuint name = glCreateProgram();
  glAttachShader(name, vertex);
  glAttachShader(name, fragment);
  glLinkProgram(name);
  // Attached, a deleted shader lives on with its compiled form (megabytes in a software
  // driver); the linked program needs neither.
  glDetachShader(name, vertex);
  glDetachShader(name, fragment);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    error = "link: " + ProgramLog(name);
    glDeleteProgram(name);
    return {std::nullopt, error};
  }
  // From here the object owns the name, and the uniforms can be listed because the link succeeded.
  GlProgram program(name);
  program.ListUniforms();
  return {std::move(program), ""};
}

GlProgram::GlProgram(unsigned name) : name_(name) {}

// The source is left with name 0, so the local program that Build moves out of deletes nothing
// when it goes.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : name_(std::exchange(other.name_, 0)), uniforms_(std::move(other.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    if (name_ != 0) glDeleteProgram(name_);
    name_ = std::exchange(other.name_, 0);
    uniforms_ = std::move(other.uniforms_);
  }
  return *this;
}

GlProgram::~GlProgram() {
  if (name_ != 0) glDeleteProgram(name_);
}

void GlProgram::ListUniforms() {
  GLint count = 0;
  GLint maxLength = 0;
  glGetProgramiv(name_, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(name_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
  std::string buffer(static_cast<std::size_t>(std::max(maxLength, 1)), '\0');
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(name_, static_cast<GLuint>(i), maxLength, &length, &size, &type, buffer.data());
    // `length` leaves out the NUL that maxLength counts, so the name is cut to exactly what was
    // written. Below, "tint[0]" (7 characters) is kept as "tint" (4).
    std::string uniformName(buffer.data(), static_cast<std::size_t>(length));
    // An array is set through its first element; materials use plain values.
    if (uniformName.ends_with("[0]")) uniformName.resize(uniformName.size() - 3);
    const GLint location = glGetUniformLocation(name_, uniformName.c_str());
    // A uniform inside a uniform block is active but has no location (-1), so it is left out.
    if (location >= 0) uniforms_.push_back(GlUniform{std::move(uniformName), location, type});
  }
}

const GlUniform* GlProgram::Find(std::string_view uniform) const {
  for (const GlUniform& candidate : uniforms_) {
    if (candidate.name == uniform) return &candidate;
  }
  return nullptr;
}

// -1 stands for an unknown name; GL silently ignores a value sent to that location.
int GlProgram::Location(std::string_view uniform) const {
  const GlUniform* found = Find(uniform);
  return found != nullptr ? found->location : -1;
}

}  // namespace Engine::Render
