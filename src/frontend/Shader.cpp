/*
 * Turns a vertex and a fragment body into a linked GL program. The constructor compiles both
 * through Compile, links them and keeps only the program's handle, which the destructor deletes. A
 * GL context must be current throughout, and a failed compile or link frees its GL objects before
 * it throws.
 */
#include "frontend/Shader.h"

#include <stdexcept>

#include "frontend/ShaderSources.h"

namespace vessar::frontend {
namespace {

GLuint Compile(GLenum kind, const char* body, const std::string& name, const char* defines = "") {
  const GLuint shader = glCreateShader(kind);
  // GLSL ES 3.00 would take "#version 300 es" here; the bodies are written to suit both.
  const char* vertex[] = {"#version 330 core\n", defines, body};
  // GLSL wants the version line first; the defines follow, so that the #ifdef lines in the body
  // see them.
  const char* fragment[] = {"#version 330 core\nprecision highp float;\n", defines, shaders::kCommon, body};
  if (kind == GL_VERTEX_SHADER)
    glShaderSource(shader, 3, vertex, nullptr);
  else
    glShaderSource(shader, 4, fragment, nullptr);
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

Shader::Shader(const char* vertexSource, const char* fragmentSource, const std::string& name, const char* defines) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, defines);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, defines);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the vertex shader must be freed
    // here.
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // While attached, the shaders are only marked for deletion; they go with the program.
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
