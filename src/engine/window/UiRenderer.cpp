#include "engine/window/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/GlShader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiAtlases.h"
#include "engine/ui/UiDrawList.h"

namespace eng {
namespace {

// Written once for the subset GLSL 3.30 core and GLSL ES 3.00 share; only the version
// line differs.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec2 aHalf;
layout(location = 6) in vec2 aShape;
layout(location = 7) in vec4 aParams;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vColor2;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec2 vShape;
flat out vec4 vParams;
void main() {
  gl_Position = vec4(aPos / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vColor2 = aColor2;
  vLocal = aLocal;
  vHalf = aHalf;
  vShape = aShape;
  vParams = aParams;
}
)";

const char* kFragment = R"(
uniform sampler2D uGlyphs;
uniform sampler2D uImages;
in vec2 vUv;
in vec4 vColor;
in vec4 vColor2;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec2 vShape;
flat in vec4 vParams;
out vec4 fragColor;

vec4 premul(vec4 c) { return vec4(c.rgb * c.a, c.a); }

float boxDistance(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + vec2(r);
  return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

// Coverage of the fill cut (1 = kept), antialiased over about one pixel.
float fillCoverage() {
  int method = int(vParams.y + 0.5);
  if (method == 0) return 1.0;
  float amount = vParams.z;
  int origin = int(vParams.w + 0.5);
  bool clockwise = origin >= 4;
  origin = origin - (clockwise ? 4 : 0);
  vec2 n = vLocal / max(2.0 * vHalf, vec2(1e-5)) + 0.5;
  vec2 px = max(fwidth(n), vec2(1e-6));
  if (method == 1) {
    float e = origin == 0 ? amount - n.x : n.x - (1.0 - amount);
    return clamp(e / px.x + 0.5, 0.0, 1.0);
  }
  if (method == 2) {
    float e = origin == 0 ? amount - n.y : n.y - (1.0 - amount);
    return clamp(e / px.y + 0.5, 0.0, 1.0);
  }
  if (amount >= 1.0) return 1.0;
  const float TAU = 6.28318530718;
  vec2 v = vLocal;
  float start = origin == 0 ? -0.25 * TAU : origin == 1 ? 0.0 : origin == 2 ? 0.25 * TAU : 0.5 * TAU;
  float a = atan(v.y, v.x);
  float t = clockwise ? start - a : a - start;
  t = mod(t, TAU) / TAU;
  float pixels = TAU * length(v) / max(length(fwidth(vLocal)), 1e-6);
  return clamp((amount - t) * pixels + 0.5, 0.0, 1.0) * clamp(t * pixels + 0.5, 0.0, 1.0);
}

void main() {
  int mode = int(vParams.x + 0.5);
  vec4 c = premul(vColor);
  vec4 result;
  if (mode == 0) {
    float d = boxDistance(vLocal, vHalf, vShape.x);
    float aa = max(fwidth(d), 1e-4);
    float outer = clamp(0.5 - d / aa, 0.0, 1.0);
    if (vShape.y > 0.0) {
      float inner = clamp(0.5 - (d + vShape.y) / aa, 0.0, 1.0);
      result = c * inner + premul(vColor2) * outer * (1.0 - inner);
    } else {
      result = c * outer;
    }
  } else if (mode == 1) {
    result = texture(uImages, vUv) * c;
  } else {
    float dist = texture(uGlyphs, vUv).r;
    float w = max(fwidth(dist) * 0.75, 1e-4);
    float body = smoothstep(0.5 - w, 0.5 + w, dist);
    if (vShape.x > 0.0) {
      float edge = 0.5 - vShape.x;
      float ring = smoothstep(edge - w, edge + w, dist);
      result = c * body + premul(vColor2) * ring * (1.0 - body);
    } else {
      result = c * body;
    }
  }
  fragColor = result * fillCoverage();
}
)";


struct Texture {
  GLuint id = 0;
  uint64_t version = 0;
  int width = 0, height = 0;
};

void Upload(Texture& t, const TextureAtlas& atlas) {
  if (t.version == atlas.version()) return;
  const bool one = atlas.channels() == 1;
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (t.width != atlas.width() || t.height != atlas.height()) {
    glTexImage2D(GL_TEXTURE_2D, 0, one ? GL_R8 : GL_RGBA8, atlas.width(), atlas.height(), 0, one ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, atlas.pixels().data());
    t.width = atlas.width();
    t.height = atlas.height();
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width(), atlas.height(), one ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    atlas.pixels().data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  t.version = atlas.version();
}

}  // namespace

struct UiRenderer::Impl {
  GlShader shader;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLint uCanvasSize = -1;
  Texture glyphs, images;
  size_t indexQuads = 0;
  UiDrawList list;
};

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() { Shutdown(); }

bool UiRenderer::Init() {
  if (impl_) return true;
  auto* im = new Impl();
  std::string err;
  if (!im->shader.Build("ui", kVertex, kFragment, &err)) {
    Log::Error(err);
    delete im;
    return false;
  }
  impl_ = im;
  im->uCanvasSize = im->shader.Uniform("uCanvasSize");
  im->shader.Use();
  glUniform1i(im->shader.Uniform("uGlyphs"), 0);
  glUniform1i(im->shader.Uniform("uImages"), 1);

  glGenVertexArrays(1, &im->vao);
  glGenBuffers(1, &im->vbo);
  glGenBuffers(1, &im->ibo);
  glBindVertexArray(im->vao);
  glBindBuffer(GL_ARRAY_BUFFER, im->vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, im->ibo);
  const GLsizei stride = sizeof(UiVertex);
  auto attr = [&](GLuint loc, GLint n, GLenum type, GLboolean norm, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, type, norm, stride, reinterpret_cast<const void*>(offset));
  };
  attr(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, pos));
  attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
  attr(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
  attr(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color2));
  attr(4, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, local));
  attr(5, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, half));
  attr(6, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shape));
  attr(7, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, params));
  glBindVertexArray(0);

  for (Texture* t : {&im->glyphs, &im->images}) {
    glGenTextures(1, &t->id);
    glBindTexture(GL_TEXTURE_2D, t->id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void UiRenderer::Draw(const Canvas& canvas, int framebufferWidth, int framebufferHeight) {
  Impl* im = impl_;
  if (!im || framebufferWidth <= 0 || framebufferHeight <= 0) return;
  im->list.Clear();
  canvas.BuildDrawList(im->list);
  const size_t quads = im->list.quadCount();
  if (quads == 0) return;

  // Shared pattern 0-1-2, 2-3-0 per quad; grown, never shrunk.
  if (quads > im->indexQuads) {
    size_t n = std::max<size_t>(1024, im->indexQuads);
    while (n < quads) n *= 2;
    std::vector<uint32_t> idx(n * 6);
    for (size_t q = 0; q < n; ++q) {
      const auto b = static_cast<uint32_t>(q * 4);
      const uint32_t pattern[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
      std::copy(pattern, pattern + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindVertexArray(im->vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    im->indexQuads = n;
  }

  glActiveTexture(GL_TEXTURE0);
  Upload(im->glyphs, UiAtlases::Glyphs());
  glActiveTexture(GL_TEXTURE1);
  Upload(im->images, UiAtlases::Images());
  glBindTexture(GL_TEXTURE_2D, im->images.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, im->glyphs.id);

  // Our state for the pass; the previous enables are put back afterwards.
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND),
                  scissor = glIsEnabled(GL_SCISSOR_TEST);
  const bool desktop = epoxy_is_desktop_gl();
  // UI colours are authored as display values: no sRGB conversion on write.
  const GLboolean srgb = desktop ? glIsEnabled(GL_FRAMEBUFFER_SRGB) : GL_FALSE;
  if (srgb) glDisable(GL_FRAMEBUFFER_SRGB);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied alpha throughout
  glViewport(0, 0, framebufferWidth, framebufferHeight);

  im->shader.Use();
  const glm::vec2 size = canvas.size();
  glUniform2f(im->uCanvasSize, size.x, size.y);
  glBindVertexArray(im->vao);
  glBindBuffer(GL_ARRAY_BUFFER, im->vbo);
  const auto bytes = static_cast<GLsizeiptr>(im->list.vertices().size() * sizeof(UiVertex));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's buffer
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, im->list.vertices().data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glUseProgram(0);

  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  if (srgb) glEnable(GL_FRAMEBUFFER_SRGB);
}

void UiRenderer::Shutdown() {
  Impl* im = impl_;
  if (!im) return;
  impl_ = nullptr;
  glDeleteTextures(1, &im->glyphs.id);
  glDeleteTextures(1, &im->images.id);
  glDeleteBuffers(1, &im->vbo);
  glDeleteBuffers(1, &im->ibo);
  glDeleteVertexArrays(1, &im->vao);
  im->shader.Destroy();
  delete im;
}

}  // namespace eng
