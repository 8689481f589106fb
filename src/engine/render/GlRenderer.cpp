#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"

namespace eng {
namespace {

// Outline widths are given for a screen this many pixels tall.
constexpr float kReferenceHeight = 1920.f;
// World units the shadow map's depth range reaches beyond the far side of the casters.
constexpr float kShadowReach = 20.f;

// ---- shaders (GLSL 3.30 core / ES 3.00 common subset; the version line is added) ----

const char* kInstanceInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOutlineNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iParams;
)";

const char* kLitVs = R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vAlbedo;
out vec4 vShadow;
out vec2 vMaterial;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vNormal = n;
  vWorld = world.xyz;
  vAlbedo = pow(iColor.rgb, vec3(2.2));
  vMaterial = iParams.xy;
  vShadow = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

const char* kLitFs = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vAlbedo;
in vec4 vShadow;
in vec2 vMaterial;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;

float Shadow() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // 3x3 taps of hardware 2x2 compares: a soft 4x4-texel penumbra.
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.25, p.z));
  return sum / 9.0;
}

void main() {
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPos - vWorld);
  float lit = 1.0;
  if (vMaterial.y > 0.5 && uShadowStrength > 0.0) lit = mix(1.0, Shadow(), uShadowStrength);
  // Wrapped diffuse keeps the dark side soft, as toys under a big window light look.
  float ndl = dot(n, uToLight);
  float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(uToLight + v);
  float spec = pow(max(dot(n, h), 0.0), 48.0) * vMaterial.x * step(0.0, ndl);
  float f = 1.0 - max(dot(n, v), 0.0);
  float rim = f * f * f * 0.18;
  vec3 color = vAlbedo * (ambient + uLightColor * diffuse * lit) + uLightColor * spec * lit + uSky * rim * vAlbedo;
  fragColor = vec4(pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
}
)";

const char* kOutlineVs = R"(
uniform mat4 uViewProj;
uniform vec2 uPixelsToClip;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 clip = uViewProj * model * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aOutlineNormal);
  vec2 dir = (uViewProj * vec4(n, 0.0)).xy;
  float len = length(dir);
  dir = len > 1e-6 ? dir / len : vec2(0.0);
  // Width in pixels whatever the distance: the offset is scaled by w before the divide.
  clip.xy += dir * iParams.z * uPixelsToClip * clip.w;
  vColor = iColor;
  gl_Position = clip;
}
)";

const char* kOutlineFs = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, 1.0); }
)";

const char* kDepthVs = R"(
uniform mat4 uLightViewProj;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uLightViewProj * model * vec4(aPos, 1.0);
}
)";

const char* kDepthFs = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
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

void Store(float* out, const glm::mat4& m) { std::memcpy(out, glm::value_ptr(m), sizeof(float) * 16); }
void Store(float* out, const glm::mat3& m) { std::memcpy(out, glm::value_ptr(m), sizeof(float) * 9); }
void Store(float* out, const glm::vec4& v) { std::memcpy(out, glm::value_ptr(v), sizeof(float) * 4); }

glm::vec3 ToLinear(const glm::vec3& c) { return glm::pow(glm::max(c, glm::vec3(0.f)), glm::vec3(2.2f)); }

void EnsureBuffer(unsigned& vbo, size_t& capacity, size_t bytes, const void* data) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

bool GlRenderer::Init(std::string* error, int samples, int shadowMapSize) {
  requestedSamples_ = std::max(1, samples);
  shadowSize_ = std::clamp(shadowMapSize, 256, 4096);
  const std::string inputs = kInstanceInputs;
  const std::string litVs = inputs + kLitVs, outlineVs = inputs + kOutlineVs, depthVs = inputs + kDepthVs;
  if (!lit_.Build("lit", litVs.c_str(), kLitFs, error) || !outline_.Build("outline", outlineVs.c_str(), kOutlineFs, error) ||
      !depth_.Build("depth", depthVs.c_str(), kDepthFs, error) ||
      !particle_.Build("particle", kParticleVs, kParticleFs, error)) {
    Shutdown();
    return false;
  }
  glGenBuffers(1, &instanceVbo_);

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
  outline_.Destroy();
  depth_.Destroy();
  particle_.Destroy();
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
  glDeleteFramebuffers(1, &resolveFbo_);
  glDeleteTextures(1, &resolveColor_);
  glDeleteRenderbuffers(1, &resolveDepth_);
  msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = resolveDepth_ = 0;
  targetsBuilt_ = false;
}

bool GlRenderer::BuildTargets(std::string* error) {
  FreeTargets();
  glGenTextures(1, &resolveColor_);
  glBindTexture(GL_TEXTURE_2D, resolveColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenRenderbuffers(1, &resolveDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && samples_ > 1) {
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Fall back to no multisampling rather than fail.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &msaaFbo_);
      glDeleteRenderbuffers(1, &msaaColor_);
      glDeleteRenderbuffers(1, &msaaDepth_);
      msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
      samples_ = 1;
    }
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

void GlRenderer::GatherMeshes(const Renderer& renderer) {
  items_.clear();
  bool any = false;
  glm::vec3 lo(0.f), hi(0.f);
  for (MeshRenderer* r : renderer.meshRenderers()) {
    const GlMesh* gpu = meshes_.Get(r->mesh());
    if (!gpu) continue;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    Item item;
    item.mesh = gpu;
    item.caster = r->castShadows();
    item.outline = r->drawsOutline();
    item.outlineColor = r->outlineColor();
    item.outlineWidth = r->outlineWidth();
    Store(item.instance.model, model);
    Store(item.instance.normal, glm::transpose(glm::inverse(glm::mat3(model))));
    Store(item.instance.color, r->color());
    const glm::vec4 params(std::clamp(r->specular(), 0.f, 4.f), r->receiveShadows() ? 1.f : 0.f, 0.f, 0.f);
    Store(item.instance.params, params);
    items_.push_back(item);
    // World bounds (centre and half extents through the absolute matrix).
    const MeshData& m = *r->mesh();
    const glm::vec3 c = glm::vec3(model * glm::vec4((m.boundsMin() + m.boundsMax()) * 0.5f, 1.f));
    const glm::vec3 e = (m.boundsMax() - m.boundsMin()) * 0.5f;
    const glm::mat3 a(glm::abs(glm::vec3(model[0])), glm::abs(glm::vec3(model[1])), glm::abs(glm::vec3(model[2])));
    const glm::vec3 we = a * e;
    // The shadow map covers the casters only: a shadow falls on a receiver along the
    // light, so it lands inside the casters' light-space footprint.
    if (!item.caster) continue;
    lo = any ? glm::min(lo, c - we) : c - we;
    hi = any ? glm::max(hi, c + we) : c + we;
    any = true;
  }
  sceneCentre_ = (lo + hi) * 0.5f;
  sceneRadius_ = std::max(0.5f * glm::length(hi - lo), 0.01f);

  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.caster > b.caster;
  });
  instances_.clear();
  groups_.clear();
  outlineGroups_.clear();
  for (const Item& item : items_) {
    if (groups_.empty() || groups_.back().mesh != item.mesh)
      groups_.push_back({item.mesh, static_cast<int>(instances_.size()), 0, 0});
    instances_.push_back(item.instance);
    ++groups_.back().count;
    if (item.caster) ++groups_.back().casters;
  }
  for (const Item& item : items_) {
    if (!item.outline) continue;
    if (outlineGroups_.empty() || outlineGroups_.back().mesh != item.mesh)
      outlineGroups_.push_back({item.mesh, static_cast<int>(instances_.size()), 0, 0});
    Instance inst = item.instance;
    Store(inst.color, item.outlineColor);
    inst.params[2] = item.outlineWidth;
    instances_.push_back(inst);
    ++outlineGroups_.back().count;
  }
  EnsureBuffer(instanceVbo_, instanceCapacity_, instances_.size() * sizeof(Instance), instances_.data());
  stats_.meshes = static_cast<int>(items_.size());
  stats_.outlines = static_cast<int>(instances_.size() - items_.size());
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
  for (GLuint i = 0; i < 4; ++i) attrib(3 + i, 4, offsetof(Instance, model) + sizeof(float) * 4 * i);
  for (GLuint i = 0; i < 3; ++i) attrib(7 + i, 3, offsetof(Instance, normal) + sizeof(float) * 3 * i);
  attrib(10, 4, offsetof(Instance, color));
  attrib(11, 4, offsetof(Instance, params));
}

void GlRenderer::DrawGroups(const std::vector<Group>& groups, bool castersOnly) {
  for (const Group& g : groups) {
    const int count = castersOnly ? g.casters : g.count;
    if (count <= 0) continue;
    glBindVertexArray(g.mesh->vao);
    BindInstances(g.first);
    glDrawElementsInstanced(GL_TRIANGLES, g.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats_.drawCalls;
  }
}

void GlRenderer::ShadowPass(const glm::vec3& lightDir, glm::mat4& lightViewProj) {
  const float r = sceneRadius_;
  const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::vec3 eye = sceneCentre_ - lightDir * (2.f * r);
  const glm::mat4 view = glm::lookAtLH(eye, sceneCentre_, up);
  // Depth reaches well past the casters so receivers far below them still get shadows.
  lightViewProj = glm::orthoLH_NO(-r, r, -r, r, 0.5f * r, 3.f * r + kShadowReach) * view;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.f);
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  DrawGroups(groups_, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawScene(const Renderer& renderer) {
  if (!ready_ || !targetsBuilt_) return;
  stats_ = Stats{};
  resolved_ = false;
  meshes_.Sweep();
  Camera* camera = renderer.mainCamera();
  const glm::vec4 clear = camera ? camera->backgroundColor() : glm::vec4(0.1f, 0.1f, 0.12f, 1.f);
  const unsigned sceneFbo = samples_ > 1 ? msaaFbo_ : resolveFbo_;
  if (!camera) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, width_, height_);
    glClearColor(clear.r, clear.g, clear.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // Meshes are front-facing where cross(b - a, c - a) points outward; the left-handed
  // world reaches the screen without a mirror, so those triangles arrive clockwise.
  glFrontFace(GL_CW);
  GatherMeshes(renderer);

  const Light* light = renderer.mainLight();
  const glm::vec3 lightDir = light ? glm::normalize(light->direction()) : glm::normalize(glm::vec3(0.3f, -1.f, 0.4f));
  const float shadowStrength = light ? std::clamp(light->shadowStrength(), 0.f, 1.f) : 0.f;
  glm::mat4 lightViewProj(1.f);
  if (shadowStrength > 0.f && !groups_.empty()) ShadowPass(lightDir, lightViewProj);

  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  const glm::mat4 view = camera->worldToCameraMatrix();
  const glm::mat4 viewProj = camera->projectionMatrix(aspect) * view;
  const glm::vec3 camPos = camera->transform().position();

  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // Lit meshes.
  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(lit_.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  glUniform1f(lit_.Uniform("uNormalOffset"), 1.5f * (2.f * sceneRadius_ / static_cast<float>(shadowSize_)));
  const glm::vec3 lightColor = light ? ToLinear(light->color()) * light->intensity() : glm::vec3(1.f);
  const float ambient = light ? light->ambientIntensity() : 0.6f;
  const glm::vec3 sky = light ? light->skyColor() : glm::vec3(0.8f, 0.88f, 1.f);
  const glm::vec3 ground = light ? light->groundColor() : glm::vec3(0.6f, 0.55f, 0.5f);
  glUniform3fv(lit_.Uniform("uToLight"), 1, glm::value_ptr(-lightDir));
  glUniform3fv(lit_.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(lit_.Uniform("uSky"), 1, glm::value_ptr(ToLinear(sky) * ambient));
  glUniform3fv(lit_.Uniform("uGround"), 1, glm::value_ptr(ToLinear(ground) * ambient));
  glUniform3fv(lit_.Uniform("uCameraPos"), 1, glm::value_ptr(camPos));
  glUniform1f(lit_.Uniform("uShadowStrength"), groups_.empty() ? 0.f : shadowStrength);
  glUniform2f(lit_.Uniform("uShadowTexel"), 1.f / static_cast<float>(shadowSize_), 1.f / static_cast<float>(shadowSize_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glUniform1i(lit_.Uniform("uShadowMap"), 0);
  DrawGroups(groups_, false);

  // Outlines: the back faces of a hull pushed out along the smoothed normals; the object
  // itself hides the inner part, leaving a rim of the given pixel width.
  if (!outlineGroups_.empty()) {
    outline_.Use();
    glUniformMatrix4fv(outline_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    const float pixelScale = static_cast<float>(height_) / kReferenceHeight;
    glUniform2f(outline_.Uniform("uPixelsToClip"), 2.f * pixelScale / static_cast<float>(width_),
                2.f * pixelScale / static_cast<float>(height_));
    glCullFace(GL_FRONT);
    DrawGroups(outlineGroups_, false);
    glCullFace(GL_BACK);
  }

  const glm::quat camRot = camera->transform().rotation();
  DrawParticles(renderer, viewProj, camPos, camRot * glm::vec3(1, 0, 0), camRot * glm::vec3(0, 1, 0));
  glBindVertexArray(0);
}

void GlRenderer::DrawParticles(const Renderer& renderer, const glm::mat4& viewProj, const glm::vec3& camPos,
                               const glm::vec3& camRight, const glm::vec3& camUp) {
  additive_.clear();
  alphaSort_.clear();
  for (const ParticleBurst* b : renderer.particleBursts()) {
    const bool add = b->settings().blend == ParticleBurst::Blend::Additive;
    const float shape = b->settings().shape == ParticleBurst::Shape::Star ? 1.f : 0.f;
    for (const ParticleBurst::Particle& p : b->particles()) {
      ParticleInstance inst;
      const float size = b->SizeOf(p);
      Store(inst.posSize, glm::vec4(p.position, size));
      Store(inst.color, b->ColorOf(p));
      Store(inst.misc, glm::vec4(glm::radians(p.rotation), shape, 0.f, 0.f));
      if (add) {
        additive_.push_back(inst);
      } else {
        alphaSort_.push_back({glm::dot(p.position - camPos, p.position - camPos), inst});
      }
    }
  }
  if (additive_.empty() && alphaSort_.empty()) return;
  std::sort(alphaSort_.begin(), alphaSort_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  alpha_.clear();
  for (const auto& [d, inst] : alphaSort_) alpha_.push_back(inst);
  const size_t addCount = additive_.size();
  additive_.insert(additive_.end(), alpha_.begin(), alpha_.end());
  EnsureBuffer(particleVbo_, particleCapacity_, additive_.size() * sizeof(ParticleInstance), additive_.data());
  stats_.particles = static_cast<int>(additive_.size());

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

void GlRenderer::BeginOverlay() {
  if (!targetsBuilt_) return;
  if (samples_ > 1 && !resolved_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  resolved_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::Present(unsigned defaultFramebuffer) {
  if (!targetsBuilt_) return;
  if (!resolved_) BeginOverlay();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebuffer);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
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
