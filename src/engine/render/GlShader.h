#pragma once
// GlShader: one GL program built from vertex and fragment sources written in the subset
// that GLSL 3.30 core and GLSL ES 3.00 share. Sources carry no #version line: Build()
// prepends the desktop line, or the ES line with precision defaults when the context is
// GLES, so one text serves both. Needs a current GL context; the owner calls Destroy()
// while that context is still current.
//
//   eng::GlShader s;
//   if (!s.Build("lit", vs, fs, &error)) ...
//   s.Use();  glUniformMatrix4fv(s.Uniform("uViewProj"), ...);
#include <string>

namespace eng {

class GlShader {
 public:
  GlShader() = default;
  ~GlShader() = default;
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // False with a one-line reason (the name and the compiler's first complaint).
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const;
  // -1 when the program has no such active uniform.
  int Uniform(const char* name) const;
  unsigned program() const { return program_; }
  void Destroy();

  // The version and precision lines for the current context.
  static std::string Header(bool gles);

 private:
  unsigned program_ = 0;
};

}  // namespace eng
