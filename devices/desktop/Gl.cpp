/*
 * Builds GL programs from GLSL text, adapting the source to the platform first. BuildProgram
 * compiles both shaders through Compile, links them, and on any failure releases what it created
 * and returns 0. The caller owns the returned program, and needs a current GL context for the
 * call.
 */
#include "devices/desktop/Gl.h"

#include <string>
#include <string_view>
#include <vector>

namespace bt {

namespace {

#ifdef __EMSCRIPTEN__
std::string ForTarget(const char* source) {
  static constexpr std::string_view kDesktop = "#version 330 core\n";
  std::string_view text(source);
  // The version directive must come first in a shader, so the desktop one is removed before the ES
  // header goes in front.
  if (text.substr(0, kDesktop.size()) == kDesktop) text.remove_prefix(kDesktop.size());
  return std::string(
             "#version 300 es\nprecision highp float;\nprecision highp int;\n"
             "precision highp sampler2D;\nprecision highp sampler2DShadow;\n") +
         std::string(text);
}
#else
std::string ForTarget(const char* source) {
  return source;
}
#endif

GLuint Compile(GLenum type, const char* text, std::string* error) {
  const std::string code = ForTarget(text);
  const char* source = code.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zeroed byte keeps the log a valid empty string even when the driver reports length
    // 0.
    std::vector<char> log(static_cast<size_t>(length) + 1);
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    if (error) {
      *error =
          std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    }
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    // The vertex shader has already compiled and would leak here.
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Shaders still attached are only marked for deletion; GL frees them when the program goes, so
  // this suits both link outcomes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length) + 1);
    glGetProgramInfoLog(program, length, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace bt
