/*
 * Turns a canvas into GL draw calls: its elements become one list of quads, drawn with one indexed
 * call per batch. Init compiles a program for each shape and fill combination from two common
 * sources, then creates the buffers and the two atlas textures that Draw fills. Each Draw rebuilds
 * the quad list, grows the buffers if needed, uploads atlases whose version changed, sets its GL
 * state, walks the batches in order and puts the enables back. All of this hangs on impl_, which
 * exists from a successful Init until Shutdown; without it Draw does nothing.
 */
#include "engine/window/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/GlApi.h"

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/render/GlShader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiAtlases.h"
#include "engine/ui/UiDrawList.h"

namespace eng {
namespace {

// One source per stage, compiled once per program (UiProgram, with or without a radial
// fill) under the defines below, so each pixel runs only the code its quad needs: llvmpipe
// executes both sides of every branch, so a shared shader would pay for all of them.
// Everything constant over a quad (colours, pixel size, fill set-up) is worked out per
// vertex; no program uses screen-space derivatives. Written once for the subset GLSL 3.30
// core and GLSL ES 3.00 share; only the version line differs.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec2 aHalf;
layout(location = 6) in vec2 aShape;
layout(location = 7) in vec4 aParams;
layout(location = 8) in vec3 aScale;
uniform vec2 uCanvasSize;
uniform float uCanvasPerPixel;  // canvas units per framebuffer pixel
uniform vec2 uGlyphTexels;      // glyph atlas size, texels
uniform float uFieldPerTexel;   // distance-field units per glyph atlas texel
flat out vec4 vColor;
out float vFill;  // straight-fill coverage before clamping; affine over the quad, so exact
#if defined(SHAPE_IMAGE) || defined(SHAPE_GLYPH)
out vec2 vUv;
#endif
#if defined(SHAPE_RECT) || defined(SHAPE_ROUND) || defined(RADIAL)
out vec2 vLocal;
#endif
#if defined(SHAPE_RECT) || defined(SHAPE_ROUND)
flat out vec2 vHalf;
flat out vec3 vEdge;  // corner radius, border width (element units), pixels per element unit
#endif
#if defined(SHAPE_RECT) || defined(SHAPE_ROUND) || defined(SHAPE_GLYPH)
flat out vec4 vColor2;  // premultiplied; zero when there is no border or outline
#endif
#ifdef SHAPE_GLYPH
flat out vec2 vGlyph;  // smoothing half-width, outline edge (distance-field units)
#endif
#ifdef RADIAL
flat out vec4 vRadial;  // start angle, direction, amount, arc pixels per radian per unit radius
#endif

vec4 premul(vec4 c) { return vec4(c.rgb * c.a, c.a); }

void main() {
  gl_Position = vec4(aPos / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
  vColor = premul(aColor);
  float unitsPerPixel = max(aScale.x * uCanvasPerPixel, 1e-6);

  int method = int(aParams.y + 0.5);
  float amount = aParams.z;
  int origin = int(aParams.w + 0.5);
  bool clockwise = origin >= 4;
  origin = origin - (clockwise ? 4 : 0);
  vec2 span = max(2.0 * aHalf, vec2(1e-5));
  vec2 n = aLocal / span + 0.5;
  vec2 px = max(unitsPerPixel / span, vec2(1e-6));
  vFill = 2.0;
  if (method == 1) vFill = (origin == 0 ? amount - n.x : n.x - (1.0 - amount)) / px.x + 0.5;
  if (method == 2) vFill = (origin == 0 ? amount - n.y : n.y - (1.0 - amount)) / px.y + 0.5;

#if defined(SHAPE_IMAGE) || defined(SHAPE_GLYPH)
  vUv = aUv;
#endif
#if defined(SHAPE_RECT) || defined(SHAPE_ROUND) || defined(RADIAL)
  vLocal = aLocal;
#endif
#if defined(SHAPE_RECT) || defined(SHAPE_ROUND)
  vHalf = aHalf;
  vEdge = vec3(aShape.x, aShape.y, 1.0 / unitsPerPixel);
  vColor2 = aShape.y > 0.0 ? premul(aColor2) : vec4(0.0);
#endif
#ifdef SHAPE_GLYPH
  float texelsPerUnit = 0.5 * (aScale.y * uGlyphTexels.x + aScale.z * uGlyphTexels.y);
  vGlyph = vec2(max(0.75 * uFieldPerTexel * texelsPerUnit * unitsPerPixel, 1e-4), 0.5 - aShape.x);
  vColor2 = aShape.x > 0.0 ? premul(aColor2) : vec4(0.0);
#endif
#ifdef RADIAL
  const float TAU = 6.28318530718;
  float start = origin == 0 ? -0.25 * TAU : origin == 1 ? 0.0 : origin == 2 ? 0.25 * TAU : 0.5 * TAU;
  // The arc length of one pixel: a pixel's diagonal, as the screen-space width of the angle.
  vRadial = vec4(start, clockwise ? -1.0 : 1.0, amount, TAU / (1.41421356 * unitsPerPixel));
#endif
}
)";

const char* kFragment = R"(
uniform sampler2D uGlyphs;
uniform sampler2D uImages;
flat in vec4 vColor;
in float vFill;
#if defined(SHAPE_IMAGE) || defined(SHAPE_GLYPH)
in vec2 vUv;
#endif
#if defined(SHAPE_RECT) || defined(SHAPE_ROUND) || defined(RADIAL)
in vec2 vLocal;
#endif
#if defined(SHAPE_RECT) || defined(SHAPE_ROUND)
flat in vec2 vHalf;
flat in vec3 vEdge;
#endif
#if defined(SHAPE_RECT) || defined(SHAPE_ROUND) || defined(SHAPE_GLYPH)
flat in vec4 vColor2;
#endif
#ifdef SHAPE_GLYPH
flat in vec2 vGlyph;
#endif
#ifdef RADIAL
flat in vec4 vRadial;
#endif
out vec4 fragColor;

void main() {
  vec4 result;
#if defined(SHAPE_RECT) || defined(SHAPE_ROUND)
#ifdef SHAPE_ROUND
  vec2 q = abs(vLocal) - vHalf + vec2(vEdge.x);
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - vEdge.x;
#else
  // A square rectangle's quad is the rectangle itself: every pixel is inside, where the
  // distance to the edge is the nearer axis.
  vec2 q = abs(vLocal) - vHalf;
  float d = max(q.x, q.y);
#endif
  float outer = clamp(0.5 - d * vEdge.z, 0.0, 1.0);
  float inner = clamp(0.5 - (d + vEdge.y) * vEdge.z, 0.0, 1.0);
  result = vColor * inner + vColor2 * (outer * (1.0 - inner));
#elif defined(SHAPE_IMAGE)
  result = texture(uImages, vUv) * vColor;
#else
  float dist = texture(uGlyphs, vUv).r;
  float body = smoothstep(0.5 - vGlyph.x, 0.5 + vGlyph.x, dist);
  float ring = smoothstep(vGlyph.y - vGlyph.x, vGlyph.y + vGlyph.x, dist);
  result = vColor * body + vColor2 * (ring * (1.0 - body));
#endif
  float coverage = clamp(vFill, 0.0, 1.0);
#ifdef RADIAL
  const float TAU = 6.28318530718;
  float t = mod(vRadial.y * (atan(vLocal.y, vLocal.x) - vRadial.x), TAU) / TAU;
  float pixels = length(vLocal) * vRadial.w;
  coverage *= clamp((vRadial.z - t) * pixels + 0.5, 0.0, 1.0) * clamp(t * pixels + 0.5, 0.0, 1.0);
#endif
  fragColor = result * coverage;
}
)";

// The version is that of the atlas last uploaded, and the size is the one its storage was
// specified with. Zero width and height send the first upload of a non-empty atlas through
// glTexImage2D.
struct Texture {
  GLuint id = 0;
  uint64_t version = 0;
  int width = 0, height = 0;
};

// Binds to whichever texture unit is active, and binds nothing when the version is unchanged, so
// the caller can't rely on it for the binding.
void Upload(Texture& t, const TextureAtlas& atlas) {
  if (t.version == atlas.version()) return;
  const bool one = atlas.channels() == 1;
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Atlas rows are packed without padding. Under GL's default alignment of 4, a one-channel atlas
  // 510 texels wide would be read as 512 bytes per row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (t.width != atlas.width() || t.height != atlas.height()) {
    glTexImage2D(GL_TEXTURE_2D, 0, one ? GL_R8 : GL_RGBA8, atlas.width(), atlas.height(), 0, one ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, atlas.pixels().data());
    t.width = atlas.width();
    t.height = atlas.height();
  } else {
    // Same size as before: the whole atlas is rewritten into the existing storage.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width(), atlas.height(), one ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    atlas.pixels().data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  t.version = atlas.version();
}

// The names must match the #if tests in both shader sources, which declare their inputs and pick
// their code by them.
const char* ShapeDefine(UiProgram shape) {
  switch (shape) {
    case UiProgram::Rect: return "#define SHAPE_RECT\n";
    case UiProgram::RoundedRect: return "#define SHAPE_ROUND\n";
    case UiProgram::Image: return "#define SHAPE_IMAGE\n";
    case UiProgram::Glyph: return "#define SHAPE_GLYPH\n";
  }
  return "";
}

// GL ignores a glUniform call on location -1, so Draw can set all four uniforms without asking
// which ones a shape uses; only glyph programs read the atlas size, for instance.
struct Program {
  GlShader shader;
  GLint uCanvasSize = -1, uCanvasPerPixel = -1, uGlyphTexels = -1, uFieldPerTexel = -1;
  uint64_t frame = 0;  // the Draw call whose uniforms it holds
};

}  // namespace

struct UiRenderer::Impl {
  Program programs[kUiProgramCount];
  GLuint vao = 0, vbo = 0, ibo = 0;
  Texture glyphs, images;
  // Quads the index buffer already has a pattern for.
  size_t indexQuads = 0;
  size_t vertexCapacity = 0;  // bytes of the vertex buffer's storage
  // Incremented before any batch is drawn, so it never equals a fresh Program's 0 and the first
  // use of each program uploads its uniforms.
  uint64_t frame = 0;
  UiDrawList list;
};

UiRenderer::UiRenderer() = default;
// Deletes GL objects unless Shutdown has already run, so the context must still be current here in
// that case.
UiRenderer::~UiRenderer() { Shutdown(); }

// Needs a current context. A repeat call after success changes nothing; impl_ is set only once
// every program has built, so after a failure Draw stays a no-op and Init may be called again.
bool UiRenderer::Init() {
  if (impl_) return true;
  auto* im = new Impl();
  for (int i = 0; i < kUiProgramCount; ++i) {
    // The index is the same number a batch carries in b.program: the low bits are the shape and
    // kUiRadialBit marks a radial fill. The mask works only while that constant is a single bit
    // above all shape values; were it 4, index 6 would be shape 2 with a radial fill.
    const auto shape = static_cast<UiProgram>(i & (kUiRadialBit - 1));
    const bool radial = (i & kUiRadialBit) != 0;
    const std::string defines = Concat(ShapeDefine(shape), radial ? "#define RADIAL\n" : "");
    const std::string vs = defines + kVertex, fs = defines + kFragment;
    Program& p = im->programs[i];
    std::string err;
    if (!p.shader.Build(Concat("ui", i).c_str(), vs.c_str(), fs.c_str(), &err)) {
      Log::Error(err);
      // Runs over the whole array, including programs the loop had not reached, so Destroy has to
      // accept a shader that was never built.
      for (Program& q : im->programs) q.shader.Destroy();
      delete im;
      return false;
    }
    p.uCanvasSize = p.shader.Uniform("uCanvasSize");
    p.uCanvasPerPixel = p.shader.Uniform("uCanvasPerPixel");
    p.uGlyphTexels = p.shader.Uniform("uGlyphTexels");
    p.uFieldPerTexel = p.shader.Uniform("uFieldPerTexel");
    // glUniform1i writes to the program in use. Sampler units are kept by the program, so setting
    // them once here is enough as long as Draw binds glyphs to unit 0 and images to unit 1.
    p.shader.Use();
    glUniform1i(p.shader.Uniform("uGlyphs"), 0);
    glUniform1i(p.shader.Uniform("uImages"), 1);
  }
  glUseProgram(0);
  impl_ = im;

  glGenVertexArrays(1, &im->vao);
  glGenBuffers(1, &im->vbo);
  glGenBuffers(1, &im->ibo);
  glBindVertexArray(im->vao);
  glBindBuffer(GL_ARRAY_BUFFER, im->vbo);
  // The vertex array records this binding, so it must be made while the array is bound; Draw later
  // reaches the index buffer through the array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, im->ibo);
  const GLsizei stride = sizeof(UiVertex);
  // The locations are those written in the layout qualifiers of kVertex. With a buffer bound, GL
  // takes the pointer argument as a byte offset into each vertex, and it remembers the buffer
  // bound at the time of the call.
  auto attr = [&](GLuint loc, GLint n, GLenum type, GLboolean norm, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, type, norm, stride, reinterpret_cast<const void*>(offset));
  };
  attr(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, pos));
  attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
  // Colours are four bytes, normalised so that 255 reaches the shader as 1.0.
  attr(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
  attr(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color2));
  attr(4, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, local));
  attr(5, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, half));
  attr(6, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shape));
  attr(7, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, params));
  attr(8, 3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, scale));
  glBindVertexArray(0);

  for (Texture* t : {&im->glyphs, &im->images}) {
    glGenTextures(1, &t->id);
    glBindTexture(GL_TEXTURE_2D, t->id);
    // GL's default minifying filter expects mipmaps. None are made here, so without this the
    // textures would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

// Of the state it changes, only the enables are put back. The blend function, viewport and texture
// bindings stay as set here, so later passes must set their own.
void UiRenderer::Draw(const Canvas& canvas, int framebufferWidth, int framebufferHeight) {
  Impl* im = impl_;
  if (!im || framebufferWidth <= 0 || framebufferHeight <= 0) return;
  im->list.Clear();
  canvas.BuildDrawList(im->list);
  const size_t quads = im->list.quadCount();
  // An empty canvas leaves before any GL call.
  if (quads == 0) return;
  ++im->frame;

  // Shared pattern 0-1-2, 2-3-0 per quad; grown, never shrunk.
  if (quads > im->indexQuads) {
    // Doubling from at least 1024 keeps regrowth rare: 3000 quads give 1024, 2048, then 4096, or
    // 24576 indices.
    size_t n = std::max<size_t>(1024, im->indexQuads);
    while (n < quads) n *= 2;
    std::vector<uint32_t> idx(n * 6);
    for (size_t q = 0; q < n; ++q) {
      // Quad q owns vertices 4q to 4q + 3, so quad 2 becomes 8, 9, 10, 10, 11, 8. The pattern does
      // not depend on the canvas, so it is rewritten only on growth.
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
  // Upload may have returned early without binding, and other passes may have used these units, so
  // both textures are bound explicitly. The order leaves unit 0 active.
  glBindTexture(GL_TEXTURE_2D, im->images.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, im->glyphs.id);

  // Our state for the pass; the previous enables are put back afterwards.
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND),
                  scissor = glIsEnabled(GL_SCISSOR_TEST);
  // GLES 3.0 has no GL_FRAMEBUFFER_SRGB in its core, so even asking for it there would raise a GL
  // error.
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

  const glm::vec2 size = canvas.size();
  // The canvas fills the framebuffer; one pixel size for both axes (they match unless the
  // canvas is stretched, where the mean keeps edges within a pixel of sharp).
  const float canvasPerPixel =
      0.5f * (size.x / static_cast<float>(framebufferWidth) + size.y / static_cast<float>(framebufferHeight));
  const TextureAtlas& glyphAtlas = UiAtlases::Glyphs();
  glBindVertexArray(im->vao);
  glBindBuffer(GL_ARRAY_BUFFER, im->vbo);
  // Storage is specified only when it must grow; other frames rewrite the bytes in use (a
  // software driver would otherwise allocate a fresh copy every frame).
  const size_t bytes = im->list.vertices().size() * sizeof(UiVertex);
  if (bytes > im->vertexCapacity) {
    // Growth at least doubles, but a larger jump is taken whole: a capacity of 100 becomes 200 for
    // 120 bytes and 300 for 300.
    im->vertexCapacity = std::max(bytes, im->vertexCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(im->vertexCapacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), im->list.vertices().data());

  // No program has index -1, so the first batch always selects its own.
  int current = -1;
  for (const UiBatch& b : im->list.batches()) {
    Program& p = im->programs[b.program];
    if (b.program != current) {
      p.shader.Use();
      current = b.program;
      // Uniforms stay with their program, so each program gets them once per Draw. For batches
      // running A, B, A, the third only switches back to A.
      if (p.frame != im->frame) {
        p.frame = im->frame;
        glUniform2f(p.uCanvasSize, size.x, size.y);
        glUniform1f(p.uCanvasPerPixel, canvasPerPixel);
        glUniform2f(p.uGlyphTexels, static_cast<float>(std::max(1, glyphAtlas.width())),
                    static_cast<float>(std::max(1, glyphAtlas.height())));
        // The field's full range of 1 spans the spread on both sides of an outline; a spread of 8
        // would make one texel worth 1/16.
        glUniform1f(p.uFieldPerTexel, 1.f / (2.f * static_cast<float>(Font::kSpread)));
      }
    }
    // The vertex range spares the driver a scan of the indices for their bounds on every draw.
    const size_t firstIndex = static_cast<size_t>(b.firstQuad) * 6;
    // A batch starting at quad 3 with 2 quads uses vertices 12 to 19 and 12 indices from index 18,
    // byte 72. The range is valid only if the batch holds at least one quad.
    const GLuint firstVertex = b.firstQuad * 4, lastVertex = (b.firstQuad + b.quadCount) * 4 - 1;
    glDrawRangeElements(GL_TRIANGLES, firstVertex, lastVertex, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  glUseProgram(0);

  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  // The reverse of its neighbours: blending was switched on for the pass, so it is switched off if
  // it was off before.
  if (!blend) glDisable(GL_BLEND);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  if (srgb) glEnable(GL_FRAMEBUFFER_SRGB);
}

// Needs the context current. Clearing impl_ first makes a second call, such as the destructor's,
// do nothing, and lets Init start afresh.
void UiRenderer::Shutdown() {
  Impl* im = impl_;
  if (!im) return;
  impl_ = nullptr;
  glDeleteTextures(1, &im->glyphs.id);
  glDeleteTextures(1, &im->images.id);
  glDeleteBuffers(1, &im->vbo);
  glDeleteBuffers(1, &im->ibo);
  glDeleteVertexArrays(1, &im->vao);
  for (Program& p : im->programs) p.shader.Destroy();
  delete im;
}

}  // namespace eng
