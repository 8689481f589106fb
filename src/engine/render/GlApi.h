#pragma once
// GlApi: the GL the renderer and the window draw with. On the desktop the loader finds the
// context's functions (desktop GL 3.3 or GLES 3); on the web it is always GLES 3.0 over
// WebGL 2, linked directly. The few questions the renderer asks the loader (desktop GL or
// GLES, which version, which extensions) have the same names on both.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// Desktop-only names the renderer uses behind epoxy_is_desktop_gl().
#define GL_FRAMEBUFFER_SRGB 0x8DB9

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char*) { return false; }
// GLES 3.0 has no base instance; the renderer only calls it where epoxy_is_desktop_gl().
inline void glDrawElementsInstancedBaseInstance(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                                GLsizei instances, GLuint) {
  glDrawElementsInstanced(mode, count, type, indices, instances);
}
#else
#include <epoxy/gl.h>
#endif
