#pragma once
// One GPU program from a vertex and a fragment body (frontend/ShaderSources: GLSL 3.30 core, kept
// to what GLSL ES 3.00 also has); the version line, the precision and the shared helpers are
// put in front here. Compile and link faults are thrown with the driver's log: a front end that
// cannot draw says why at start-up.
#include <string>

#include <epoxy/gl.h>

namespace vessar::frontend {

class Shader {
 public:
  // `defines` ("#define GROUND\n") go in front of both bodies: one source, several kinds.
  Shader(const char* vertexSource, const char* fragmentSource, const std::string& name, const char* defines = "");
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void Use() const { glUseProgram(program_); }
  // -1 for a uniform the program does not use (the driver dropped it); setting -1 is a no-op.
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace vessar::frontend
