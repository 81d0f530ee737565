/*
 * Compiles both stages, links them into one program and turns a failure of any step into an
 * exception that carries the driver's log.
 */
#include "frontend/Shader.h"

#include <stdexcept>

namespace vessar::frontend {
namespace {

// The caller owns the returned shader object; on failure it is deleted here before the throw.
GLuint Compile(GLenum kind, const char* source, const std::string& name) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " does not compile: " + log);
  }
  return shader;
}

}  // namespace

Shader::Shader(const char* vertexSource, const char* fragmentSource, const std::string& name) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  GLuint fs = 0;
  // The destructor does not run when a constructor throws, so the vertex shader must be released
  // here if the fragment shader fails.
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion and go with the program, which covers the failed
  // link below as well.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    throw std::runtime_error("shader " + name + " does not link: " + log);
  }
}

Shader::~Shader() { glDeleteProgram(program_); }

}  // namespace vessar::frontend
