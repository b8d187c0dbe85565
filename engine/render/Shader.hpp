#pragma once
// A linked GL program from vertex and fragment sources written in the GLSL ES 3.00 subset;
// the version line is added here for the platform's GL flavour.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <utility>
#include <vector>

namespace engine {

class Shader {
public:
  Shader(const std::string& vertex, const std::string& fragment);  // throws with the GL log
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void use() const;
  unsigned id() const { return program_; }
  int uniform(const char* name) const;
  void set(const char* name, const glm::mat4& m) const;
  void set(const char* name, const glm::vec4& v) const;
  void set(const char* name, const glm::vec3& v) const;
  void set(const char* name, float v) const;
  void set(const char* name, int v) const;

private:
  unsigned program_ = 0;
  // Each name's location, asked of GL once: a browser's GL call costs a trip out of the program.
  mutable std::vector<std::pair<std::string, int>> locations_;
};

}  // namespace engine
