#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <limits>

#include "engine/render/GlApi.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLod.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"

namespace eng {
namespace {

// An offset into the bound index buffer, in indices, as glDrawElements takes it.
const void* Offset(int indices) {
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(indices) * sizeof(uint32_t));
}

// Outline widths are given for a screen this many pixels tall.
constexpr float kReferenceHeight = 1920.f;
// World units the shadow map's depth range reaches beyond the far side of the casters.
constexpr float kShadowReach = 20.f;
// A new shadow fit leaves this share of the casters' span free on each side, and is kept
// until the casters leave it or span less than 1 / kShadowFitSlack of it.
constexpr float kShadowFitMargin = 0.05f;
constexpr float kShadowFitSlack = 1.3f;
// A changed caster's shadow can fall this many shadow texels beside its bounds (the
// filter's taps, the hardware compare's neighbour and the normal offset).
constexpr float kShadowSpreadTexels = 4.f;
// Past this share of the scene target damaged, the whole picture is drawn (one pass).
constexpr float kMostlyDamaged = 0.5f;
// Under a software rasteriser the main thread transforms and bins every triangle, and the
// rasteriser threads start on a batch only when it is flushed: flushing every so many
// triangles lets them shade one batch while the next is binned (a 300-toy frame at 540 x 960
// went from about 68 to 54 ms) instead of the two taking turns. A played 300-toy heap is about
// 200,000 triangles: batches of 25,000 kept a frame about 2 ms shorter than 50,000 did.
constexpr int kFlushEveryTriangles = 25000;
// A mesh whose every point moved less than this many pixels since the kept picture keeps
// its drawn pose. Half a pixel does not show, even on an edge the smoothing softens; a heap
// woken by a tap creeps as it settles, and with a third of a pixel (as this was) 30 to 50
// of its toys crossed the line every frame, scattered enough to redraw the whole picture.
constexpr float kHoldBelowPixels = 0.5f;
constexpr int kLeastShadowSize = 256;
// The shadow map follows the frame: a texel for every two pixels of its longer side, in steps
// of 256, up to the configured size. A 540 x 960 window's shadows are as sharp on screen with
// 512 texels as a 1080 x 1920 one's with 1024, and under a software rasteriser every texel a
// caster covers is written, layer on layer of the heap.
int ShadowSizeFor(int width, int height, int most) {
  const int want = (std::max(width, height) / 2 + 255) / 256 * 256;
  return std::clamp(want, kLeastShadowSize, most);
}

// ---- shaders (GLSL 3.30 core / ES 3.00 common subset; the version line is added) ----

const char* kInstanceInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOutlineNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iParams;
vec3 ToWorld(vec3 p) {
  vec4 q = vec4(p, 1.0);
  return vec3(dot(iModel0, q), dot(iModel1, q), dot(iModel2, q));
}
)";

// Per-instance values travel flat (the vertex colour too: every triangle of a merged mesh
// belongs to one part, so its corners agree): under a software rasteriser every smooth varying costs
// set-up work per triangle on the main thread.
const char* kLitVs = R"(
layout(location = 11) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vNormal;
out vec3 vShadow;
flat out vec4 vSurface;  // albedo, specular
void main() {
  vec3 world = ToWorld(aPos);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vNormal = n;
  vSurface = vec4(iColor.rgb * aColor.rgb, iParams.x * aColor.a);
  vShadow = (uLightViewProj * vec4(world + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Built twice: with RECEIVE_SHADOWS for receivers while the light casts shadows, and without
// for everything else. A software rasteriser runs both sides of every branch, so the shadow
// taps would otherwise cost every pixel, receiver or not.
const char* kLitFs = R"(
in vec3 vNormal;
in vec3 vShadow;
flat in vec4 vSurface;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
// The view ray through a pixel, affine in its window position: the direction to the eye
// needs no interpolated world position (one smooth varying fewer to set up per triangle).
uniform vec3 uRay0;
uniform vec3 uRayX;
uniform vec3 uRayY;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;

#ifdef RECEIVE_SHADOWS
float Shadow(vec3 p) {
  // Two hardware 2x2 compares on a diagonal 1.5 texels long, the diagonal alternating from
  // pixel to pixel: neighbouring pixels together see four taps, a smooth penumbra about
  // three texels wide, for half the cost of four taps everywhere.
  float flip = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0) * 2.0 - 1.0;
  vec2 o = uShadowTexel * vec2(0.75, 0.75 * flip);
  float s = 0.5 * (texture(uShadowMap, vec3(p.xy - o, p.z)) + texture(uShadowMap, vec3(p.xy + o, p.z)));
  // Outside the map (or beyond its far side) nothing casts.
  bool outside = p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0;
  return outside ? 1.0 : s;
}
#endif

void main() {
  vec3 n = normalize(vNormal);
  vec3 v = -normalize(uRay0 + uRayX * gl_FragCoord.x + uRayY * gl_FragCoord.y);
  // Wrapped diffuse keeps the dark side soft, as toys under a big window light look.
  float ndl = dot(n, uToLight);
  float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
#ifdef RECEIVE_SHADOWS
  float lit = mix(1.0, Shadow(vShadow), uShadowStrength);
#else
  float lit = 1.0;
#endif
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(uToLight + v);
  // Specular power 48 by squaring (x^16 cubed): exact, and far cheaper than pow().
  float x = max(dot(n, h), 0.0);
  float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
  float spec = x16 * x16 * x16 * vSurface.a * step(0.0, ndl);
  float f = 1.0 - max(dot(n, v), 0.0);
  float rim = f * f * f * 0.18;
  vec3 albedo = vSurface.rgb;
  vec3 color = albedo * (ambient + uLightColor * diffuse * lit) + uLightColor * spec * lit + uSky * rim * albedo;
  // Linear to display gamma (1/2.2) within 2.5/255 of pow(), for one square root.
  color = clamp(color, 0.0, 1.0);
  fragColor = vec4(1.154 * sqrt(color) - 0.154 * color, 1.0);
}
)";

const char* kOutlineVs = R"(
uniform mat4 uViewProj;
uniform vec2 uPixelsToClip;
flat out vec3 vColor;
void main() {
  vec4 clip = uViewProj * vec4(ToWorld(aPos), 1.0);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aOutlineNormal);
  vec2 dir = (uViewProj * vec4(n, 0.0)).xy;
  float len = length(dir);
  dir = len > 1e-6 ? dir / len : vec2(0.0);
  // Width in pixels whatever the distance: the offset is scaled by w before the divide.
  clip.xy += dir * iParams.z * uPixelsToClip * clip.w;
  vColor = iColor.rgb;
  gl_Position = clip;
}
)";

const char* kOutlineFs = R"(
flat in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const char* kDepthVs = R"(
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(ToWorld(aPos), 1.0); }
)";

// No colour attachment: depth only.
const char* kDepthFs = R"(
void main() {}
)";

// Edge smoothing for the single-sample target (an FXAA-like filter cut down to five
// unfiltered taps, the cost of a plain full-screen copy and a half: under a software
// rasteriser every texture tap of a 1080 x 1920 pass costs about half a millisecond, and
// shader branches do not skip work, so the usual edge walk along bilinear taps would cost
// several times more). Where the luma contrast of the cross of neighbours is high, the pixel
// is blended towards its neighbour across the edge: a quarter for a straight edge, up to a
// half for a stair corner, which softens the steps of silhouettes without blurring flat
// areas or text-sized detail. The taps are nearest-filtered samples at interpolated pixel
// centres with constant offsets: the sampler clamps at the border itself, which costs less
// than texelFetch with hand-clamped coordinates.
const char* kSmoothVs = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSmoothFs = R"(
uniform sampler2D uScene;  // nearest filtering, clamped to the edge
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 m = texture(uScene, vUv).rgb;
  vec3 n = textureOffset(uScene, vUv, ivec2(0, 1)).rgb;
  vec3 s = textureOffset(uScene, vUv, ivec2(0, -1)).rgb;
  vec3 e = textureOffset(uScene, vUv, ivec2(1, 0)).rgb;
  vec3 w = textureOffset(uScene, vUv, ivec2(-1, 0)).rgb;
  float lm = Luma(m), ln = Luma(n), ls = Luma(s), le = Luma(e), lw = Luma(w);
  float lo = min(lm, min(min(ln, ls), min(le, lw)));
  float hi = max(lm, max(max(ln, ls), max(le, lw)));
  float range = hi - lo;
  // How much the centre stands out of its cross: 1/4 on a straight edge, 1/2 at a corner.
  float sub = clamp(abs(0.25 * (ln + ls + le + lw) - lm) / max(range, 1e-4), 0.0, 1.0);
  float amount = range < max(0.05, hi * 0.125) ? 0.0 : min(0.5, 0.125 + 0.75 * sub);
  bool horizontal = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
  vec3 a = horizontal ? n : e, b = horizontal ? s : w;
  float la = horizontal ? ln : le, lb = horizontal ? ls : lw;
  vec3 other = abs(la - lm) >= abs(lb - lm) ? a : b;
  fragColor = vec4(mix(m, other, amount), 1.0);
}
)";

const char* kParticleVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iMisc;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
void main() {
  float c = cos(iMisc.x), s = sin(iMisc.x);
  vec2 r = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
  vec3 world = iPosSize.xyz + (uRight * r.x + uUp * r.y) * iPosSize.w;
  vUv = aCorner * 2.0;
  vColor = iColor;
  vShape = int(iMisc.y + 0.5);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kParticleFs = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
uniform float uAdditive;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a;
  if (vShape == 1) {
    // Four-pointed sparkle: a bright core and two thin crossed rays.
    float rays = max(1.0 - abs(vUv.x) * 7.0, 0.0) * (1.0 - abs(vUv.y)) +
                 max(1.0 - abs(vUv.y) * 7.0, 0.0) * (1.0 - abs(vUv.x));
    a = clamp(exp(-r * r * 10.0) + rays, 0.0, 1.0);
  } else {
    a = clamp(1.0 - r, 0.0, 1.0);
    a = a * a * (3.0 - 2.0 * a);
  }
  a *= vColor.a;
  if (a < 0.004) discard;
  if (uAdditive > 0.5) fragColor = vec4(vColor.rgb * a, 0.0);
  else fragColor = vec4(vColor.rgb, a);
}
)";

void Store(float* out, const glm::vec4& v) { std::memcpy(out, glm::value_ptr(v), sizeof(float) * 4); }
// Rows of the affine part (the last row of an object matrix is 0 0 0 1).
void StoreRows(float* out, const glm::mat4& m) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) out[r * 4 + c] = m[c][r];
}
void Store(float* out, const glm::mat3& m) { std::memcpy(out, glm::value_ptr(m), sizeof(float) * 9); }

glm::vec3 ToLinear(const glm::vec3& c) { return glm::pow(glm::max(c, glm::vec3(0.f)), glm::vec3(2.2f)); }

// A software rasteriser (Mesa's llvmpipe) runs the vertex stage on the calling thread and,
// for every instance of every draw, mallocs an output buffer for all of the mesh's vertices
// (tens of kilobytes per toy) and frees it again. With the C library's default tuning each
// such pair grows the heap and trims it back: about 170 brk calls and thousands of fresh
// page faults per frame for a board of a hundred toys, half the frame. Keeping the freed top
// of the heap (a few megabytes at most) makes those buffers plain free-list reuse.
bool SoftwareRasteriser() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  const std::string n(name);
  return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
         n.find("swrast") != std::string::npos;
}

void KeepHeapForDriverBuffers() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 4 << 20);
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

// The buffer's storage is specified once and again only when it must grow (doubling);
// every other frame only rewrites the bytes in use. Re-specifying storage each frame
// (orphaning) makes a software driver allocate and free a fresh copy per frame, and
// vertex and instance data are read when the draw call is made there anyway.
void EnsureBuffer(unsigned& vbo, size_t& capacity, size_t bytes, const void* data) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  if (bytes > capacity) {
    capacity = std::max({bytes, capacity * 2, size_t{4096}});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The six planes of a view-projection (GL clip space), each as (normal, distance) with the
// inside positive.
void FrustumPlanes(const glm::mat4& m, glm::vec4 (&planes)[6]) {
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
      r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
}

// Scissor on to the rectangle for a partial redraw, off for a whole one.
void Scissor(bool partial, const PixelRect& r) {
  if (!partial) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(r.x0, r.y0, r.width(), r.height());
}

// Pixels (of a target of the given size) the box centre +- extent covers through viewProj,
// widened to whole pixels; false when a corner is not in front of the camera.
bool ScreenBounds(const glm::mat4& viewProj, const glm::vec3& c, const glm::vec3& e, glm::vec2 size,
                  glm::vec2& lo, glm::vec2& hi) {
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 corner = c + glm::vec3((k & 1) ? e.x : -e.x, (k & 2) ? e.y : -e.y, (k & 4) ? e.z : -e.z);
    const glm::vec4 clip = viewProj * glm::vec4(corner, 1.f);
    if (clip.w < 1e-3f) return false;
    // Clamped: a corner just in front of the camera lands far outside any target.
    const glm::vec2 p = glm::clamp((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * size, -1e6f, 1e6f);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return true;
}

PixelRect Widened(const glm::vec2& lo, const glm::vec2& hi, int margin) {
  return {static_cast<int>(std::floor(lo.x)) - margin, static_cast<int>(std::floor(lo.y)) - margin,
          static_cast<int>(std::ceil(hi.x)) + margin, static_cast<int>(std::ceil(hi.y)) + margin};
}

bool BoxInFrustum(const glm::vec4 (&planes)[6], const glm::vec3& c, const glm::vec3& e) {
  for (const glm::vec4& p : planes) {
    const glm::vec3 n(p);
    if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0.f) return false;
  }
  return true;
}

}  // namespace

bool GlRenderer::Init(std::string* error, int samples, int shadowMapSize) {
  softwareRasteriser_ = SoftwareRasteriser();
  if (softwareRasteriser_) KeepHeapForDriverBuffers();
  requestedSamples_ = std::max(1, samples);
  shadowMostSize_ = std::clamp(shadowMapSize, kLeastShadowSize, 4096);
  shadowSize_ = ShadowSizeFor(width_, height_, shadowMostSize_);
  meshes_.SetShadowMapSize(shadowSize_);
  const std::string inputs = kInstanceInputs;
  const std::string litVs = inputs + kLitVs, outlineVs = inputs + kOutlineVs, depthVs = inputs + kDepthVs;
  const std::string litShadowedFs = std::string("#define RECEIVE_SHADOWS\n") + kLitFs;
  if (!lit_.Build("lit", litVs.c_str(), kLitFs, error) ||
      !litShadowed_.Build("lit shadowed", litVs.c_str(), litShadowedFs.c_str(), error) || !outline_.Build("outline", outlineVs.c_str(), kOutlineFs, error) ||
      !depth_.Build("depth", depthVs.c_str(), kDepthFs, error) ||
      !particle_.Build("particle", kParticleVs, kParticleFs, error) ||
      !smooth_.Build("smooth", kSmoothVs, kSmoothFs, error)) {
    Shutdown();
    return false;
  }
  glGenBuffers(1, &instanceVbo_);
  baseInstance_ = epoxy_is_desktop_gl() && (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance"));

  // Particle quad: a unit square around the centre, drawn as a strip.
  const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  for (int i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(1 + i);
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 4 * i));
    glVertexAttribDivisor(1 + i, 1);
  }
  glBindVertexArray(0);

  // Shadow map: a depth texture compared in the sampler (hardware PCF).
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "shadow map framebuffer incomplete";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Shutdown();
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  smooth_.Use();
  glUniform1i(smooth_.Uniform("uScene"), 0);
  litShadowed_.Use();
  glUniform1i(litShadowed_.Uniform("uShadowMap"), 0);
  glUseProgram(0);

  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::clamp(requestedSamples_, 1, std::max(1, static_cast<int>(maxSamples)));
  ready_ = true;
  if (width_ > 0 && height_ > 0 && !BuildTargets(error)) {
    Shutdown();
    return false;
  }
  return true;
}

void GlRenderer::Shutdown() {
  FreeTargets();
  meshes_.Destroy();
  lit_.Destroy();
  litShadowed_.Destroy();
  outline_.Destroy();
  depth_.Destroy();
  particle_.Destroy();
  smooth_.Destroy();
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  instanceVbo_ = quadVbo_ = particleVbo_ = quadVao_ = shadowFbo_ = shadowTex_ = 0;
  instanceCapacity_ = particleCapacity_ = 0;
  ready_ = false;
}

void GlRenderer::SetFrameSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_ && targetsBuilt_) return;
  width_ = width;
  height_ = height;
  if (ready_) {
    std::string error;
    if (!BuildTargets(&error)) Log::Error(Concat("render target: ", error));
  }
}

void GlRenderer::FreeTargets() {
  glDeleteFramebuffers(1, &msaaFbo_);
  glDeleteRenderbuffers(1, &msaaColor_);
  glDeleteRenderbuffers(1, &msaaDepth_);
  glDeleteFramebuffers(1, &sceneFbo_);
  glDeleteTextures(1, &sceneColor_);
  glDeleteRenderbuffers(1, &sceneDepth_);
  glDeleteFramebuffers(1, &resolveFbo_);
  glDeleteTextures(1, &resolveColor_);
  glDeleteFramebuffers(1, &smoothedFbo_);
  glDeleteTextures(1, &smoothedColor_);
  msaaFbo_ = msaaColor_ = msaaDepth_ = sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = resolveColor_ = 0;
  smoothedFbo_ = smoothedColor_ = 0;
  smoothAll_ = true;
  smoothRects_.clear();
  targetsBuilt_ = false;
}

namespace {
// Nearest filtering: the smoothing pass samples texel centres exactly, and the resolve
// target is only ever copied 1:1.
unsigned ColorTexture(int w, int h) {
  unsigned t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}
// A framebuffer drawing into the given colour texture, left bound.
unsigned ColorFramebuffer(unsigned texture) {
  unsigned fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  return fbo;
}
// Depth only: nothing uses stencil, and a packed depth-stencil buffer makes every depth
// clear and depth write keep the stencil bits (read-modify-write) under a software rasteriser.
unsigned DepthBuffer(int w, int h, int samples) {
  unsigned rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  return rb;
}
}  // namespace

bool GlRenderer::BuildTargets(std::string* error) {
  FreeTargets();
  sceneValid_ = false;
  if (const int size = ShadowSizeFor(width_, height_, shadowMostSize_); size != shadowSize_) {
    shadowSize_ = size;
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    fitValid_ = false;
    meshes_.SetShadowMapSize(shadowSize_);
  }
  samples_ = std::max(1, samples_);
  resolveColor_ = ColorTexture(width_, height_);
  resolveFbo_ = ColorFramebuffer(resolveColor_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && samples_ > 1) {
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    msaaDepth_ = DepthBuffer(width_, height_, samples_);
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Fall back to no multisampling (and the smoothing pass) rather than fail.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &msaaFbo_);
      glDeleteRenderbuffers(1, &msaaColor_);
      glDeleteRenderbuffers(1, &msaaDepth_);
      msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
      samples_ = 1;
    }
  }
  sceneWidth_ = width_;
  sceneHeight_ = height_;
  if (ok && samples_ == 1) {
    ok = SizeSceneTarget(width_, height_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    if (error) *error = Concat("framebuffer ", width_, "x", height_, " incomplete");
    FreeTargets();
    return false;
  }
  targetsBuilt_ = true;
  return true;
}

bool GlRenderer::SizeSceneTarget(int width, int height) {
  if (sceneFbo_ && width == sceneWidth_ && height == sceneHeight_) return true;
  glDeleteFramebuffers(1, &sceneFbo_);
  glDeleteTextures(1, &sceneColor_);
  glDeleteRenderbuffers(1, &sceneDepth_);
  sceneValid_ = false;
  sceneWidth_ = width;
  sceneHeight_ = height;
  sceneColor_ = ColorTexture(width, height);
  sceneDepth_ = DepthBuffer(width, height, 1);
  sceneFbo_ = ColorFramebuffer(sceneColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  // The smoothed picture has the scene's size: the filter works on the pixels the scene was
  // drawn with (a fraction of the frame's while it is scaled down), and the copy into
  // resolve scales it up with bilinear taps.
  glDeleteFramebuffers(1, &smoothedFbo_);
  glDeleteTextures(1, &smoothedColor_);
  smoothAll_ = true;
  smoothRects_.clear();
  smoothedColor_ = ColorTexture(width, height);
  smoothedFbo_ = ColorFramebuffer(smoothedColor_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlRenderer::SetDynamicResolution(bool on) {
  dynamicResolution_ = on;
  governor_.Reset();
}

void GlRenderer::AddFrameTime(double seconds) {
  if (dynamicResolution_ && wholeAtPickedLevel_) governor_.AddFrame(seconds);
}

void GlRenderer::GatherMeshes(const Renderer& renderer, const glm::mat4& viewProj, const glm::vec3& camPos,
                              const glm::vec3& camForward, float pixelsPerUnitAtDepth1) {
  items_.clear();
  owners_.clear();
  glm::vec4 planes[6];
  FrustumPlanes(viewProj, planes);
  for (MeshRenderer* r : renderer.meshRenderers()) {
    const GlMesh* gpu = meshes_.Get(r->mesh());
    if (!gpu) continue;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    Item item;
    item.mesh = gpu;
    item.vao = gpu->vao;
    item.caster = r->castShadows();
    item.outline = r->drawsOutline();
    item.outlineColor = r->outlineColor();
    item.outlineWidth = r->outlineWidth();
    // World bounds: centre and half extents through the absolute matrix.
    item.centre = glm::vec3(model * glm::vec4((gpu->boundsMin + gpu->boundsMax) * 0.5f, 1.f));
    const glm::mat3 a(glm::abs(glm::vec3(model[0])), glm::abs(glm::vec3(model[1])), glm::abs(glm::vec3(model[2])));
    item.extent = a * ((gpu->boundsMax - gpu->boundsMin) * 0.5f);
    // An outline reaches a few pixels past the bounds: a looser test keeps its rim.
    item.visible = BoxInFrustum(planes, item.centre, item.outline ? item.extent * 1.25f + 0.05f : item.extent);
    if (!item.visible && !item.caster) {
      ++stats_.culled;
      continue;
    }
    if (!item.visible) ++stats_.culled;
    item.depth = glm::dot(item.centre - camPos, camForward);
    // Small on screen, the mesh is lit with its coarse stand-in: under a software rasteriser
    // every triangle costs set-up on the main thread and at least one 4 x 4 block of fragment
    // work, however small (a 100-triple heap at 540 x 960 once drew 380,000 triangles of
    // about 3 pixels each); on a 1080 x 1920 screen the toys keep their full detail. The
    // size is the diagonal of the mesh's own box, so the choice does not change as it turns
    // (the world box of a tilted toy is up to 1.7 times longer).
    const float span = glm::length(glm::mat3(model) * (gpu->boundsMax - gpu->boundsMin));
    item.coarse = span * pixelsPerUnitAtDepth1 < MeshLod::kCoarseBelowPixels * std::max(item.depth, 1e-3f);
    StoreRows(item.instance.model, model);
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    Store(item.instance.normal, normal);
    // Seen nearly along its y axis, a coarse stand-in in runs by side draws the near side's
    // runs only: what the far side holds is behind the body (a toy's mirrored face).
    item.side = 0;
    if (item.coarse && (gpu->coarseAboveTo > 0 || gpu->coarseBelowFrom < gpu->coarseIndexCount)) {
      const glm::vec3 toEye = camPos - item.centre, axis = normal[1];
      const float along = glm::dot(axis, toEye);
      const float cosine = along / std::max(glm::length(axis) * glm::length(toEye), 1e-12f);
      item.side = cosine >= MeshLod::kSideCos ? 1 : cosine <= -MeshLod::kSideCos ? -1 : 0;
    }
    Store(item.instance.color, glm::vec4(ToLinear(glm::vec3(r->color())), 1.f));
    item.receives = r->receiveShadows();
    const glm::vec4 params(std::clamp(r->specular(), 0.f, 4.f), 0.f, 0.f, 0.f);
    Store(item.instance.params, params);
    items_.push_back(item);
    owners_.push_back(r);
  }
}

void GlRenderer::MatchDrawn() {
  match_.assign(items_.size(), -1);
  if (!sceneValid_) return;
  for (size_t i = 0; i < items_.size(); ++i) {
    const auto it = std::lower_bound(drawnIndex_.begin(), drawnIndex_.end(), owners_[i],
                                     [](const auto& e, const MeshRenderer* o) { return e.first < o; });
    if (it != drawnIndex_.end() && it->first == owners_[i]) match_[i] = it->second;
  }
}

void GlRenderer::HoldSubPixelMoves(float pixelsPerUnitAtDepth1) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (match_[i] < 0) continue;
    Item& now = items_[i];
    const Item& drawn = drawnItems_[static_cast<size_t>(match_[i])];
    if (now.mesh != drawn.mesh || now.vao != drawn.vao || now.caster != drawn.caster || now.outline != drawn.outline ||
        now.receives != drawn.receives)
      continue;
    // Any point of the bounds moved at most the move of the origin plus the change of the
    // linear part (relative to its size) times the bounds' radius.
    float moved = 0.f, delta = 0.f, size = 0.f;
    for (int row = 0; row < 3; ++row) {
      const float* a = now.instance.model + 4 * row;
      const float* b = drawn.instance.model + 4 * row;
      moved += (a[3] - b[3]) * (a[3] - b[3]);
      for (int c = 0; c < 3; ++c) {
        delta += (a[c] - b[c]) * (a[c] - b[c]);
        size += a[c] * a[c];
      }
    }
    const float reach = std::sqrt(moved) + std::sqrt(3.f * delta / std::max(size, 1e-12f)) * glm::length(now.extent);
    const float depth = std::min(now.depth, drawn.depth);
    if (depth <= 1e-3f || reach * pixelsPerUnitAtDepth1 >= kHoldBelowPixels * depth) continue;
    std::memcpy(now.instance.model, drawn.instance.model, sizeof now.instance.model);
    std::memcpy(now.instance.normal, drawn.instance.normal, sizeof now.instance.normal);
    now.centre = drawn.centre;
    now.extent = drawn.extent;
    now.depth = drawn.depth;
    now.visible = drawn.visible;
    now.coarse = drawn.coarse;
    now.side = drawn.side;
  }
}

// Instance ranges, one after another in one buffer, pass after pass: lit (visible, grouped
// by mesh, groups and instances nearest first) and outlines for each screen pass, then the
// shadow casters (grouped by mesh) for each shadow pass.
void GlRenderer::BuildBatches(bool partial) {
  instances_.clear();
  auto item = [this](int i) -> const Item& { return items_[static_cast<size_t>(i)]; };
  const PixelRect whole{0, 0, sceneWidth_, sceneHeight_};
  passCount_ = partial ? static_cast<int>(damage_.rects().size()) : 1;
  if (passes_.size() < static_cast<size_t>(passCount_)) passes_.resize(static_cast<size_t>(passCount_));
  for (int p = 0; p < passCount_; ++p) {
    Pass& pass = passes_[static_cast<size_t>(p)];
    pass.rect = partial ? damage_.rects()[static_cast<size_t>(p)] : whole;
    pass.lit.clear();
    pass.outlines.clear();
    order_.clear();
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
      if (item(i).visible && (!partial || item(i).drawn.Overlaps(pass.rect))) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
      if (item(a).mesh != item(b).mesh) return item(a).mesh < item(b).mesh;
      if (item(a).receives != item(b).receives) return item(a).receives;
      if (item(a).coarse != item(b).coarse) return item(a).coarse;
      if (item(a).side != item(b).side) return item(a).side < item(b).side;
      return item(a).depth < item(b).depth;
    });
    // Groups (mesh, receives, coarse, side) in order of their nearest instance; `first` is first
    // the start in order_, then, once the groups are sorted, the start in the instance buffer.
    for (int k = 0; k < static_cast<int>(order_.size()); ++k) {
      const Item& it = item(order_[static_cast<size_t>(k)]);
      if (pass.lit.empty() || pass.lit.back().mesh != it.mesh || pass.lit.back().receives != it.receives ||
          pass.lit.back().coarse != it.coarse || pass.lit.back().side != it.side)
        pass.lit.push_back({it.mesh, k, 0, it.depth, it.receives, it.coarse, it.side});
      ++pass.lit.back().count;
    }
    std::sort(pass.lit.begin(), pass.lit.end(), [](const Group& a, const Group& b) { return a.depth < b.depth; });
    for (Group& g : pass.lit) {
      const int from = g.first;
      g.first = static_cast<int>(instances_.size());
      for (int k = 0; k < g.count; ++k) instances_.push_back(item(order_[static_cast<size_t>(from + k)]).instance);
      stats_.meshes += g.count;
    }
    for (int i : order_) {
      if (!item(i).outline) continue;
      if (pass.outlines.empty() || pass.outlines.back().mesh != item(i).mesh)
        pass.outlines.push_back({item(i).mesh, static_cast<int>(instances_.size()), 0, 0.f, false, false, 0});
      Instance inst = item(i).instance;
      Store(inst.color, item(i).outlineColor);
      inst.params[2] = item(i).outlineWidth;
      instances_.push_back(inst);
      ++pass.outlines.back().count;
      ++stats_.outlines;
    }
  }

  const PixelRect map{0, 0, shadowSize_, shadowSize_};
  shadowPassCount_ = !anyCaster_ ? 0 : partial ? static_cast<int>(shadowDamage_.rects().size()) : 1;
  if (shadowPasses_.size() < static_cast<size_t>(shadowPassCount_))
    shadowPasses_.resize(static_cast<size_t>(shadowPassCount_));
  for (int p = 0; p < shadowPassCount_; ++p) {
    Pass& pass = shadowPasses_[static_cast<size_t>(p)];
    pass.rect = partial ? shadowDamage_.rects()[static_cast<size_t>(p)] : map;
    pass.lit.clear();
    order_.clear();
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
      if (item(i).caster && (!partial || item(i).light.Overlaps(pass.rect))) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [&](int a, int b) { return item(a).mesh < item(b).mesh; });
    for (int i : order_) {
      if (pass.lit.empty() || pass.lit.back().mesh != item(i).mesh)
        pass.lit.push_back({item(i).mesh, static_cast<int>(instances_.size()), 0, 0.f, false, false, 0});
      instances_.push_back(item(i).instance);
      ++pass.lit.back().count;
      ++stats_.casters;
    }
  }
  EnsureBuffer(instanceVbo_, instanceCapacity_, instances_.size() * sizeof(Instance), instances_.data());
}

void GlRenderer::BindInstances(int first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const size_t base = static_cast<size_t>(first) * sizeof(Instance);
  auto attrib = [&](GLuint loc, GLint size, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    glVertexAttribDivisor(loc, 1);
  };
  for (GLuint i = 0; i < 3; ++i) attrib(3 + i, 4, offsetof(Instance, model) + sizeof(float) * 4 * i);
  for (GLuint i = 0; i < 3; ++i) attrib(6 + i, 3, offsetof(Instance, normal) + sizeof(float) * 3 * i);
  attrib(9, 4, offsetof(Instance, color));
  attrib(10, 4, offsetof(Instance, params));
}

void GlRenderer::DrawGroups(const std::vector<Group>& groups, Geometry geometry) {
  for (const Group& g : groups) {
    if (g.count <= 0) continue;
    const GlMesh& m = *g.mesh;
    const bool full = geometry == Geometry::Full;
    // A coarse group seen from one side draws that side's runs (MeshLod::Sides).
    const int from = full && g.coarse && g.side < 0 ? m.coarseAboveTo : 0;
    const int indices = full ? (g.coarse ? (g.side > 0 ? m.coarseBelowFrom : m.coarseIndexCount) - from : m.indexCount)
                        : geometry == Geometry::Hull ? m.hullIndexCount
                                                     : m.shadowIndexCount;
    if (indices <= 0) continue;
    if (full) (g.receives ? litShadowed_ : lit_).Use();
    glBindVertexArray(full ? (g.coarse ? m.coarseVao : m.vao) : geometry == Geometry::Hull ? m.hullVao : m.shadowVao);
    (geometry == Geometry::Shadow ? stats_.shadowTriangles : stats_.triangles) += indices / 3 * g.count;
    unflushedTriangles_ += indices / 3 * g.count;
    if (softwareRasteriser_ && unflushedTriangles_ >= kFlushEveryTriangles) {
      glFlush();
      unflushedTriangles_ = 0;
    }
    if (baseInstance_) {
      const unsigned bit = 1u << (full ? (g.coarse ? 3 : 0) : geometry == Geometry::Hull ? 1 : 2);
      if (!(m.instanceAttributes & bit)) {
        BindInstances(0);
        m.instanceAttributes |= bit;
      }
      glDrawElementsInstancedBaseInstance(GL_TRIANGLES, indices, GL_UNSIGNED_INT, Offset(from), g.count,
                                          static_cast<GLuint>(g.first));
    } else {
      BindInstances(g.first);
      glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, Offset(from), g.count);
    }
    ++stats_.drawCalls;
  }
}

// An orthographic box along the light around the casters' bounds, as seen from the light:
// no texel is spent outside them. Depth reaches well past the casters so receivers far
// below them still get their shadows.
void GlRenderer::FitShadow(const glm::vec3& lightDir) {
  const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0.f), lightDir, up);
  const glm::mat3 rot(view);
  const glm::mat3 absRot(glm::abs(rot[0]), glm::abs(rot[1]), glm::abs(rot[2]));
  bool any = false;
  glm::vec3 lo(0.f), hi(0.f);
  for (const Item& item : items_) {
    if (!item.caster) continue;
    const glm::vec3 c = rot * item.centre, e = absRot * item.extent;
    lo = any ? glm::min(lo, c - e) : c - e;
    hi = any ? glm::max(hi, c + e) : c + e;
    any = true;
  }
  anyCaster_ = any;
  if (!any) return;
  const float span = std::max({hi.x - lo.x, hi.y - lo.y, 0.01f});
  // Room for the filter taps and the normal offset at the border.
  const float pad = 3.f * span / static_cast<float>(shadowSize_);
  lo -= glm::vec3(pad);
  hi += glm::vec3(pad);
  // The last fit is kept while the casters stay inside it and fill most of it: a new fit
  // moves every shadow texel, and so redraws the whole picture.
  const float keptSpan = std::max(fitHi_.x - fitLo_.x, fitHi_.y - fitLo_.y);
  const bool keep = fitValid_ && fitDir_ == lightDir && glm::all(glm::greaterThanEqual(lo, fitLo_)) &&
                    glm::all(glm::lessThanEqual(hi, fitHi_)) && keptSpan <= kShadowFitSlack * span;
  if (!keep) {
    // Depth costs no texels: a whole span of room towards the light keeps a toy lifted out
    // of the heap inside the fit.
    const glm::vec3 margin(kShadowFitMargin * span);
    fitLo_ = lo - glm::vec3(margin.x, margin.y, span);
    fitHi_ = hi + margin;
    fitDir_ = lightDir;
    fitValid_ = true;
  }
  shadowTexelWorld_ = std::max(fitHi_.x - fitLo_.x, fitHi_.y - fitLo_.y) / static_cast<float>(shadowSize_);
  lightViewProj_ =
      glm::orthoLH_NO(fitLo_.x, fitHi_.x, fitLo_.y, fitHi_.y, fitLo_.z - 0.1f, fitHi_.z + kShadowReach) * view;
}

void GlRenderer::ShadowPass(bool partial) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.f);
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
  for (int p = 0; p < shadowPassCount_; ++p) {
    const Pass& pass = shadowPasses_[static_cast<size_t>(p)];
    Scissor(partial, pass.rect);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawGroups(pass.lit, Geometry::Shadow);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::Footprints(const glm::mat4& viewProj, const glm::vec3& lightDir) {
  const glm::vec2 size(static_cast<float>(sceneWidth_), static_cast<float>(sceneHeight_));
  // Outline widths are in pixels of a reference-height frame; the scene target may be smaller.
  const float outlinePixels = static_cast<float>(height_) / kReferenceHeight *
                              std::max(size.x / static_cast<float>(width_), size.y / static_cast<float>(height_));
  const glm::mat3 lightLinear(glm::abs(glm::vec3(lightViewProj_[0])), glm::abs(glm::vec3(lightViewProj_[1])),
                              glm::abs(glm::vec3(lightViewProj_[2])));
  const float map = static_cast<float>(shadowSize_);
  const float spread = kShadowSpreadTexels * shadowTexelWorld_;
  // A light from near the horizon throws shadows too far to bound usefully.
  const bool lowLight = lightDir.y > -0.2f;
  for (Item& it : items_) {
    // A little over the mesh's bounds: its coarse and shadow stand-ins stay within them but
    // for rounding.
    const glm::vec3 e = it.extent * 1.02f + glm::vec3(1e-3f);
    glm::vec2 lo(1e30f), hi(-1e30f);
    it.whole = !ScreenBounds(viewProj, it.centre, e, size, lo, hi);
    const int margin = it.outline ? static_cast<int>(std::ceil(it.outlineWidth * outlinePixels)) + 2 : 1;
    it.drawn = Widened(lo, hi, margin);
    it.reach = it.drawn;
    it.light = {};
    if (!it.caster) continue;
    // Its shadow falls away from the light, at most down to the lowest receiver: inside the
    // box swept from where it is to where its top would meet that level.
    const glm::vec3 es = e + glm::vec3(spread);
    const float drop = std::max(0.f, (it.centre.y + es.y - floorY_) / -lightDir.y);
    it.whole = it.whole || lowLight || !ScreenBounds(viewProj, it.centre, es, size, lo, hi) ||
               !ScreenBounds(viewProj, it.centre + lightDir * drop, es, size, lo, hi);
    it.reach = it.reach.Union(Widened(lo, hi, margin));
    const glm::vec3 c = glm::vec3(lightViewProj_ * glm::vec4(it.centre, 1.f));
    const glm::vec3 r = lightLinear * e;
    it.light = Widened((glm::vec2(c - r) * 0.5f + 0.5f) * map, (glm::vec2(c + r) * 0.5f + 0.5f) * map, 2);
  }
}

bool GlRenderer::CollectDamage() {
  damage_.Clear();
  shadowDamage_.Clear();
  if (particlesWhole_) return false;
  auto sameLook = [](const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.vao == b.vao && a.visible == b.visible && a.caster == b.caster &&
           a.outline == b.outline && a.receives == b.receives && a.coarse == b.coarse && a.side == b.side &&
           std::memcmp(&a.instance, &b.instance, sizeof a.instance) == 0 &&
           (!a.outline || (a.outlineColor == b.outlineColor && a.outlineWidth == b.outlineWidth));
  };
  auto add = [this](const Item& it) {
    if (it.whole) return false;
    damage_.Add(it.reach.Clipped(sceneWidth_, sceneHeight_));
    if (it.caster) shadowDamage_.Add(it.light.Clipped(shadowSize_, shadowSize_));
    return true;
  };
  seen_.assign(drawnItems_.size(), 0);
  for (size_t i = 0; i < items_.size(); ++i) {
    const int j = match_[i];
    if (j >= 0) {
      seen_[static_cast<size_t>(j)] = 1;
      const Item& drawn = drawnItems_[static_cast<size_t>(j)];
      if (sameLook(items_[i], drawn)) continue;
      if (!add(drawn)) return false;
    }
    if (!add(items_[i])) return false;
  }
  for (size_t j = 0; j < drawnItems_.size(); ++j)
    if (!seen_[j] && !add(drawnItems_[j])) return false;
  for (const PixelRect& r : particleRects_) damage_.Add(r.Clipped(sceneWidth_, sceneHeight_));
  for (const PixelRect& r : drawnParticleRects_) damage_.Add(r.Clipped(sceneWidth_, sceneHeight_));
  return true;
}

void GlRenderer::DrawScene(const Renderer& renderer) {
  if (!ready_ || !targetsBuilt_) return;
  stats_ = Stats{};
  resolved_ = false;
  wholeAtPickedLevel_ = false;
  meshes_.Sweep();
  Camera* camera = renderer.mainCamera();
  const glm::vec4 clear = camera ? camera->backgroundColor() : glm::vec4(0.1f, 0.1f, 0.12f, 1.f);
  const unsigned sceneFbo = samples_ > 1 ? msaaFbo_ : sceneFbo_;
  if (!camera) {
    sceneValid_ = false;
    smoothAll_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glClearColor(clear.r, clear.g, clear.b, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // Meshes are front-facing where cross(b - a, c - a) points outward; the left-handed
  // world reaches the screen without a mirror, so those triangles arrive clockwise.
  glFrontFace(GL_CW);
  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  const glm::mat4 view = camera->worldToCameraMatrix();
  const glm::mat4 projection = camera->projectionMatrix(aspect);
  const glm::mat4 viewProj = projection * view;
  const glm::vec3 camPos = camera->transform().position();
  const glm::quat camRot = camera->transform().rotation();
  // Pixels per world unit at view depth 1 (the projection's vertical scale over half the height).
  const float pixelsPerUnit = projection[1][1] * 0.5f * static_cast<float>(height_);
  GatherMeshes(renderer, viewProj, camPos, camRot * glm::vec3(0, 0, 1), pixelsPerUnit);
  MatchDrawn();
  HoldSubPixelMoves(pixelsPerUnit);

  const Light* light = renderer.mainLight();
  const glm::vec3 lightDir = light ? glm::normalize(light->direction()) : glm::normalize(glm::vec3(0.3f, -1.f, 0.4f));
  float shadowStrength = light ? std::clamp(light->shadowStrength(), 0.f, 1.f) : 0.f;
  anyCaster_ = false;
  if (shadowStrength > 0.f) FitShadow(lightDir);
  if (!anyCaster_) {
    shadowStrength = 0.f;
    // Nothing is drawn from the light: leave casters out of the batches, and nothing
    // receives.
    for (Item& item : items_) item.caster = item.receives = false;
  }
  floorY_ = std::numeric_limits<float>::max();
  for (const Item& item : items_)
    if (item.receives) floorY_ = std::min(floorY_, item.centre.y - item.extent.y);
  view_ = ViewOf(viewProj, camPos, clear, light, shadowStrength);
  Footprints(viewProj, lightDir);
  GatherParticles(renderer, viewProj, camPos);
  // The kept picture is drawn again only where something changed, if its camera, light and
  // shadow fit are this frame's.
  const bool sameView = sceneValid_ && !fullSizeNext_ && view_ == drawnView_;
  const bool bounded = sameView && CollectDamage();
  const bool unchanged = bounded && damage_.empty() && shadowDamage_.empty();
  const bool drawnSmall = sceneWidth_ != width_ || sceneHeight_ != height_;
  if (unchanged && !drawnSmall) {
    stats_ = lastDrawnStats_;
    stats_.reused = true;
    stats_.partial = false;
    stats_.redrawn = 0.f;
    glBindVertexArray(0);
    return;
  }
  const bool fewDamaged = bounded && !unchanged && samples_ == 1 &&
                          static_cast<float>(damage_.area()) <=
                              kMostlyDamaged * static_cast<float>(sceneWidth_) * static_cast<float>(sceneHeight_);
  // A kept picture whose shadows lag its casters is drawn again whole (see shadowsStale_).
  const bool partial = fewDamaged && !shadowsStale_;
  // A partial redraw keeps the kept picture's size and filtering.
  float scale = static_cast<float>(sceneWidth_) / static_cast<float>(width_);
  bool smooth = sceneSmoothed_;
  if (!partial) {
    // Smaller while the picture moves; a still picture (the same content as the last one)
    // is drawn at full size and filtered, and that one is kept.
    const bool governed = dynamicResolution_ && samples_ == 1 && !unchanged && !fullSizeNext_;
    scale = governed ? governor_.scale() : 1.f;
    smooth = !governed || governor_.smoothEdges();
    if (samples_ == 1) {
      const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
      const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
      if (w != sceneWidth_ || h != sceneHeight_) {
        if (!SizeSceneTarget(w, h)) {
          Log::Error(Concat("scene target ", w, "x", h, " incomplete"));
          scale = 1.f;
          SizeSceneTarget(width_, height_);
        }
        // Kept footprints must be in the kept picture's pixels.
        Footprints(viewProj, lightDir);
        GatherParticles(renderer, viewProj, camPos);
      }
    }
  }
  fullSizeNext_ = false;
  wholeAtPickedLevel_ =
      !partial && dynamicResolution_ && scale == governor_.scale() && smooth == governor_.smoothEdges();
  sceneSmoothed_ = smooth;
  // In a run of whole pictures at the lowest level (a whole heap moving) the lit pass samples
  // the shadow map as the last frame left it (of the kept picture's casters), and the map is
  // drawn for this frame's casters after the lit pass, while the rasteriser threads finish the
  // picture. Under a software rasteriser the first draw that samples a freshly drawn map waits
  // for it, and the main thread sat idle at the end of the frame: a played full heap's frame
  // went from about 27 to 23.5 ms. The shadows trail by a frame only while the picture keeps
  // being drawn whole: the first whole picture of a run, and one drawn whole only because the
  // kept one's shadows lag, draw their shadows first, so the next small change is drawn in
  // part again.
  const bool shadowsBehind = wholeAtPickedLevel_ && !smooth && shadowStrength > 0.f && sameView && !fewDamaged &&
                             !lastDrawnStats_.partial && !lastDrawnStats_.smoothed;
  shadowsStale_ = shadowsBehind && !(bounded && shadowDamage_.empty());
  stats_.shadowsBehind = shadowsBehind;
  stats_.sceneScale = scale;
  stats_.smoothed = smooth;
  stats_.partial = partial;
  stats_.redrawn = partial ? static_cast<float>(damage_.area()) /
                                 (static_cast<float>(sceneWidth_) * static_cast<float>(sceneHeight_))
                           : 1.f;
  drawnView_ = view_;
  sceneValid_ = false;
  BuildBatches(partial);
  if (shadowStrength > 0.f && !shadowsBehind) ShadowPass(partial);

  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? msaaFbo_ : sceneFbo_);
  glViewport(0, 0, sceneWidth_, sceneHeight_);
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // Lit meshes, shadow receivers with the program that samples the shadow map.
  const glm::vec3 lightColor = light ? ToLinear(light->color()) * light->intensity() : glm::vec3(1.f);
  const float ambient = light ? light->ambientIntensity() : 0.6f;
  const glm::vec3 sky = light ? light->skyColor() : glm::vec3(0.8f, 0.88f, 1.f);
  const glm::vec3 ground = light ? light->groundColor() : glm::vec3(0.6f, 0.55f, 0.5f);
  // The view ray through window position (x, y) of the scene target, from its near point
  // to its far one: affine in x and y for a perspective or an orthographic camera alike.
  const glm::mat4 inverseViewProj = glm::inverse(viewProj);
  const auto ray = [&](float x, float y) {
    const glm::vec2 ndc(2.f * x / static_cast<float>(sceneWidth_) - 1.f, 2.f * y / static_cast<float>(sceneHeight_) - 1.f);
    const glm::vec4 nearPoint = inverseViewProj * glm::vec4(ndc, -1.f, 1.f);
    const glm::vec4 farPoint = inverseViewProj * glm::vec4(ndc, 1.f, 1.f);
    return glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w;
  };
  const glm::vec3 ray0 = ray(0.f, 0.f);
  const glm::vec3 rayX = ray(1.f, 0.f) - ray0, rayY = ray(0.f, 1.f) - ray0;
  for (const GlShader* lit : {&lit_, &litShadowed_}) {
    lit->Use();
    glUniformMatrix4fv(lit->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(lit->Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glUniform1f(lit->Uniform("uNormalOffset"), 1.5f * shadowTexelWorld_);
    glUniform3fv(lit->Uniform("uToLight"), 1, glm::value_ptr(-lightDir));
    glUniform3fv(lit->Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(lit->Uniform("uSky"), 1, glm::value_ptr(ToLinear(sky) * ambient));
    glUniform3fv(lit->Uniform("uGround"), 1, glm::value_ptr(ToLinear(ground) * ambient));
    glUniform3fv(lit->Uniform("uRay0"), 1, glm::value_ptr(ray0));
    glUniform3fv(lit->Uniform("uRayX"), 1, glm::value_ptr(rayX));
    glUniform3fv(lit->Uniform("uRayY"), 1, glm::value_ptr(rayY));
    glUniform1f(lit->Uniform("uShadowStrength"), shadowStrength);
    glUniform2f(lit->Uniform("uShadowTexel"), 1.f / static_cast<float>(shadowSize_),
                1.f / static_cast<float>(shadowSize_));
  }
  outline_.Use();
  glUniformMatrix4fv(outline_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  const float pixelScale = static_cast<float>(height_) / kReferenceHeight;
  glUniform2f(outline_.Uniform("uPixelsToClip"), 2.f * pixelScale / static_cast<float>(width_),
              2.f * pixelScale / static_cast<float>(height_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  for (int p = 0; p < passCount_; ++p) {
    const Pass& pass = passes_[static_cast<size_t>(p)];
    Scissor(partial, pass.rect);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawGroups(pass.lit, Geometry::Full);
    // Outlines: the back faces of a hull pushed out along the smoothed normals; the object
    // itself hides the inner part, leaving a rim of the given pixel width.
    if (!pass.outlines.empty()) {
      outline_.Use();
      glCullFace(GL_FRONT);
      DrawGroups(pass.outlines, Geometry::Hull);
      glCullFace(GL_BACK);
    }
    DrawParticles(viewProj, camRot * glm::vec3(1, 0, 0), camRot * glm::vec3(0, 1, 0));
  }
  glDisable(GL_SCISSOR_TEST);
  if (shadowsBehind) ShadowPass(false);
  glBindVertexArray(0);

  // The smoothing pass filters again what changed, and the neighbours its taps reach.
  if (!partial) {
    smoothAll_ = true;
  } else if (!smoothAll_) {
    for (const PixelRect& r : damage_.rects()) smoothRects_.push_back(r.Expanded(1).Clipped(sceneWidth_, sceneHeight_));
    // Frames drawn without a resolve between them pile up rectangles: then filter it all.
    if (smoothRects_.size() > 4 * static_cast<size_t>(DamageList::kMax)) smoothAll_ = true;
  }
  sceneValid_ = true;
  lastDrawnStats_ = stats_;
  drawnItems_ = items_;
  drawnIndex_.clear();
  for (size_t i = 0; i < owners_.size(); ++i) drawnIndex_.emplace_back(owners_[i], static_cast<int>(i));
  std::sort(drawnIndex_.begin(), drawnIndex_.end());
  drawnParticleRects_ = particleRects_;
}

GlRenderer::View GlRenderer::ViewOf(const glm::mat4& viewProj, const glm::vec3& camPos, const glm::vec4& clear,
                                    const Light* light, float shadowStrength) const {
  View v;
  v.width = width_;
  v.height = height_;
  v.viewProj = viewProj;
  v.camPos = camPos;
  v.clear = clear;
  v.lightViewProj = lightViewProj_;
  v.shadowTexelWorld = shadowTexelWorld_;
  v.anyCaster = anyCaster_;
  v.shadowStrength = shadowStrength;
  v.floorY = floorY_;
  if (light) {
    v.light = true;
    v.lightDirection = light->direction();
    v.lightColor = light->color();
    v.sky = light->skyColor();
    v.ground = light->groundColor();
    v.intensity = light->intensity();
    v.ambient = light->ambientIntensity();
  }
  return v;
}

void GlRenderer::GatherParticles(const Renderer& renderer, const glm::mat4& viewProj, const glm::vec3& camPos) {
  additive_.clear();
  alphaSort_.clear();
  particleRects_.clear();
  particlesWhole_ = false;
  const glm::vec2 size(static_cast<float>(sceneWidth_), static_cast<float>(sceneHeight_));
  // A billboard of side s turned any way reaches s / sqrt(2) from its centre; in pixels at
  // clip w that is that times the projection's scale over w.
  const float perUnit = std::max(std::abs(viewProj[0][0]) + std::abs(viewProj[1][0]) + std::abs(viewProj[2][0]),
                                 std::abs(viewProj[0][1]) + std::abs(viewProj[1][1]) + std::abs(viewProj[2][1])) *
                        0.5f * std::max(size.x, size.y);
  for (const ParticleBurst* b : renderer.particleBursts()) {
    const bool add = b->settings().blend == ParticleBurst::Blend::Additive;
    const float shape = b->settings().shape == ParticleBurst::Shape::Star ? 1.f : 0.f;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const ParticleBurst::Particle& p : b->particles()) {
      ParticleInstance inst;
      const float size1 = b->SizeOf(p);
      Store(inst.posSize, glm::vec4(p.position, size1));
      Store(inst.color, b->ColorOf(p));
      Store(inst.misc, glm::vec4(glm::radians(p.rotation), shape, 0.f, 0.f));
      if (add) {
        additive_.push_back(inst);
      } else {
        alphaSort_.push_back({glm::dot(p.position - camPos, p.position - camPos), inst});
      }
      const glm::vec4 clip = viewProj * glm::vec4(p.position, 1.f);
      if (clip.w < 1e-3f) {
        particlesWhole_ = true;
        continue;
      }
      const glm::vec2 at = glm::clamp((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * size, -1e6f, 1e6f);
      const float radius = std::min(size1 * 0.7072f * perUnit / clip.w, 1e6f);
      lo = glm::min(lo, at - radius);
      hi = glm::max(hi, at + radius);
    }
    if (lo.x <= hi.x) particleRects_.push_back(Widened(lo, hi, 2));
  }
  std::sort(alphaSort_.begin(), alphaSort_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  alpha_.clear();
  for (const auto& [d, inst] : alphaSort_) alpha_.push_back(inst);
  additiveCount_ = additive_.size();
  additive_.insert(additive_.end(), alpha_.begin(), alpha_.end());
  if (!additive_.empty())
    EnsureBuffer(particleVbo_, particleCapacity_, additive_.size() * sizeof(ParticleInstance), additive_.data());
}

// Draws the gathered particles (into the pass's scissor, if any).
void GlRenderer::DrawParticles(const glm::mat4& viewProj, const glm::vec3& camRight, const glm::vec3& camUp) {
  if (additive_.empty()) return;
  stats_.particles = static_cast<int>(additive_.size());
  const size_t addCount = additiveCount_;

  particle_.Use();
  glUniformMatrix4fv(particle_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(particle_.Uniform("uRight"), 1, glm::value_ptr(camRight));
  glUniform3fv(particle_.Uniform("uUp"), 1, glm::value_ptr(camUp));
  glBindVertexArray(quadVao_);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  auto draw = [&](size_t first, size_t count, bool additive) {
    if (!count) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    for (int i = 0; i < 3; ++i)
      glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(first * sizeof(ParticleInstance) + sizeof(float) * 4 * i));
    glUniform1f(particle_.Uniform("uAdditive"), additive ? 1.f : 0.f);
    if (additive)
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++stats_.drawCalls;
  };
  draw(0, addCount, true);
  draw(addCount, additive_.size() - addCount, false);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::Resolve() {
  if (samples_ > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return;
  }
  // The smoothed picture is kept: filter again what changed since it was filtered (all of it
  // after a whole redraw), then copy it under the overlay. An unfiltered picture is copied as
  // it is; it was drawn whole, so the next filtered one is filtered all over.
  if (sceneSmoothed_ && (smoothAll_ || !smoothRects_.empty())) {
    glBindFramebuffer(GL_FRAMEBUFFER, smoothedFbo_);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    smooth_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(quadVao_);
    if (smoothAll_) smoothRects_.assign(1, PixelRect{0, 0, sceneWidth_, sceneHeight_});
    for (const PixelRect& r : smoothRects_) {
      if (r.empty()) continue;
      Scissor(!smoothAll_, r);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    smoothRects_.clear();
    smoothAll_ = false;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneSmoothed_ ? smoothedFbo_ : sceneFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  const bool small = sceneWidth_ != width_ || sceneHeight_ != height_;
  glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                    small ? GL_LINEAR : GL_NEAREST);
}

void GlRenderer::BeginOverlay() {
  if (!targetsBuilt_) return;
  if (!resolved_) Resolve();
  resolved_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::Present(unsigned defaultFramebuffer, int x, int y) {
  if (!targetsBuilt_) return;
  if (!resolved_) BeginOverlay();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebuffer);
  glBlitFramebuffer(0, 0, width_, height_, x, y, x + width_, y + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer);
}

void GlRenderer::ReadPixels(std::vector<uint8_t>& rgba) {
  rgba.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  if (!targetsBuilt_) return;
  if (!resolved_) BeginOverlay();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows start at the bottom; images start at the top.
  const size_t row = static_cast<size_t>(width_) * 4;
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
                     rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)),
                     rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height_ - 1 - y)));
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
}

}  // namespace eng
