/*
 * Compiles two sources, links them into a program and sets its uniforms through a cache of
 * locations. A GL context must be current throughout, from construction to destruction. The
 * setters write to whichever program is in use, so use() has to come before set().
 */
#include "engine/render/Shader.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>
#include <string_view>

namespace engine {
namespace {

// The same sources run on desktop OpenGL and on OpenGL ES (phones, WebGL2): only the first line
// differs, chosen by the context in use.
const char* versionLine() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // GLSL ES gives fragment shaders no default float precision, hence the extra line for that case.
  const bool es = version && std::string_view(version).starts_with("OpenGL ES");
  return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

unsigned compile(GLenum type, const std::string& source) {
  // The #version line must come first, so sources must not bring their own. The joined string has
  // to live until glShaderSource has copied it.
  const std::string full = versionLine() + source;
  const char* text = full.c_str();
  unsigned shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return shader;
}

}  // namespace

Shader::Shader(const std::string& vertex, const std::string& fragment) {
  unsigned vs = compile(GL_VERTEX_SHADER, vertex);
  unsigned fs = compile(GL_FRAGMENT_SHADER, fragment);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here; GL frees them once the program is gone.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shaders do not link: ") + log);
  }
}

Shader::~Shader() { glDeleteProgram(program_); }

void Shader::use() const { glUseProgram(program_); }
int Shader::uniform(const char* name) const {
  for (const auto& [known, location] : locations_)
    if (known == name) return location;
  const int location = glGetUniformLocation(program_, name);
  // A name the program lacks is cached as -1, which glUniform calls silently ignore.
  locations_.emplace_back(name, location);
  return location;
}
// GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
void Shader::set(const char* name, const glm::mat4& m) const { glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m)); }
void Shader::set(const char* name, const glm::vec4& v) const { glUniform4fv(uniform(name), 1, glm::value_ptr(v)); }
void Shader::set(const char* name, const glm::vec3& v) const { glUniform3fv(uniform(name), 1, glm::value_ptr(v)); }
void Shader::set(const char* name, float v) const { glUniform1f(uniform(name), v); }
void Shader::set(const char* name, int v) const { glUniform1i(uniform(name), v); }

}  // namespace engine
