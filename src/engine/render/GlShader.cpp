/*
 * Turns a pair of GLSL sources into a linked GL program and hands out its uniform locations. Build
 * puts the header for the current context's dialect before both sources, compiles each, links them
 * and keeps only the program. A failed step leaves no program and reports the first line of the
 * driver's log. A GL context must be current throughout.
 */
#include "engine/render/GlShader.h"

#include "engine/render/GlApi.h"

#include "engine/core/Strings.h"

namespace eng {
namespace {
std::string FirstLine(const std::string& log) {
  const auto end = log.find('\n');
  return end == std::string::npos ? log : log.substr(0, end);
}

// Returns 0 on failure, which GL never gives a real shader; otherwise the caller must delete the
// result.
unsigned Compile(GLenum type, const std::string& source, std::string* error) {
  const GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = FirstLine(log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// GLSL wants #version first, so sources passed to Build must not carry their own.
std::string GlShader::Header(bool gles) {
  if (gles)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
  return "#version 330 core\n";
}

bool GlShader::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error) {
  // The old program goes first, so a failed rebuild does not keep it.
  Destroy();
  const bool gles = !epoxy_is_desktop_gl();
  const std::string header = Header(gles);
  std::string why;
  const unsigned vs = Compile(GL_VERTEX_SHADER, header + vertexSource, &why);
  if (!vs) {
    if (error) *error = Concat("shader '", name, "' (vertex): ", why);
    return false;
  }
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + fragmentSource, &why);
  if (!fs) {
    glDeleteShader(vs);
    if (error) *error = Concat("shader '", name, "' (fragment): ", why);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = Concat("shader '", name, "' (link): ", FirstLine(log));
    Destroy();
    return false;
  }
  return true;
}

void GlShader::Use() const { glUseProgram(program_); }
// Gives -1 for a name the linker dropped as unused; glUniform calls ignore that location.
int GlShader::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void GlShader::Destroy() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
}

}  // namespace eng
