#pragma once
// GlRenderer: the forward renderer on OpenGL 3.3 core / GLES 3. Draws a scene's registered
// meshes, outlines and particles into its own offscreen target (multisampled where the GPU
// allows), so a window, a hidden window and a screenshot all share one path:
//
//   eng::GlRenderer gl;                          // with a current GL context
//   if (!gl.Init(&error)) { print error; exit 1; }
//   scene.Service<eng::Renderer>().Attach(&gl);
//   per frame: gl.SetFrameSize(w, h); [Renderer::Render draws the scene];
//              gl.BeginOverlay();  ui.Draw(...);  gl.Present(0);   // or ReadPixels
//   gl.Shutdown();                               // before the context goes
//
// Passes: shadow map (casters, from the light), lit opaque meshes (one instanced draw per
// mesh), inverted-hull outlines, particles (billboards, additive then alpha), then the
// resolve into a single-sample colour buffer that the overlay (UI) draws on top of.
// Lighting runs in linear space and the shader writes gamma-encoded colour, so the target
// is a plain RGBA8 buffer and the UI blends in sRGB as designers expect. Every per-frame
// array is kept and reused: a steady scene allocates nothing per frame.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlMeshCache.h"
#include "engine/render/GlShader.h"
#include "engine/render/Renderer.h"

namespace eng {

class GlRenderer : public RenderBackend {
 public:
  struct Stats {
    int meshes = 0, outlines = 0, particles = 0, drawCalls = 0;
  };

  GlRenderer() = default;
  ~GlRenderer() override = default;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Samples: requested MSAA level (clamped to what the GPU offers; 1 = off). Shadow map
  // size in texels (square).
  bool Init(std::string* error, int samples = 4, int shadowMapSize = 2048);
  void Shutdown();

  // Pixel size of the frame; targets are rebuilt when it changes.
  void SetFrameSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

  void DrawScene(const Renderer& renderer) override;
  // Resolves the scene and binds the single-sample buffer for overlays (the UI).
  void BeginOverlay();
  // Copies the finished frame to framebuffer 0 (the window) of the same size.
  void Present(unsigned defaultFramebuffer = 0);
  // RGBA8 rows, top row first (ready for a PNG).
  void ReadPixels(std::vector<uint8_t>& rgba);
  const Stats& stats() const { return stats_; }

 private:
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float params[4];  // specular, receives shadows, outline width (px), unused
  };
  struct Item {
    const GlMesh* mesh;
    bool caster;
    bool outline;
    Instance instance;
    glm::vec4 outlineColor;
    float outlineWidth;
  };
  struct Group {
    const GlMesh* mesh;
    int first, count, casters;  // casters come first in the group
  };
  struct ParticleInstance {
    float posSize[4];
    float color[4];
    float misc[4];  // rotation (radians), shape, unused, unused
  };

  bool BuildTargets(std::string* error);
  void FreeTargets();
  void GatherMeshes(const Renderer& renderer);
  void ShadowPass(const glm::vec3& lightDir, glm::mat4& lightViewProj);
  void DrawGroups(const std::vector<Group>& groups, bool castersOnly);
  void BindInstances(int first);
  void DrawParticles(const Renderer& renderer, const glm::mat4& viewProj, const glm::vec3& camPos,
                     const glm::vec3& camRight, const glm::vec3& camUp);

  bool ready_ = false;
  int requestedSamples_ = 4, samples_ = 1, shadowSize_ = 2048;
  int width_ = 0, height_ = 0;
  bool targetsBuilt_ = false;
  bool resolved_ = false;

  // Targets: msaa (colour+depth renderbuffers) resolving into resolve (colour texture +
  // depth); without MSAA the scene draws straight into resolve.
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;

  GlShader lit_, outline_, depth_, particle_;
  GlMeshCache meshes_;
  unsigned instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;  // bytes
  unsigned quadVao_ = 0, quadVbo_ = 0, particleVbo_ = 0;
  size_t particleCapacity_ = 0;  // bytes

  std::vector<Item> items_;
  std::vector<Instance> instances_;
  std::vector<Group> groups_, outlineGroups_;
  std::vector<ParticleInstance> additive_, alpha_;
  std::vector<std::pair<float, ParticleInstance>> alphaSort_;
  glm::vec3 sceneCentre_{0.f};
  float sceneRadius_ = 1.f;
  Stats stats_;
};

}  // namespace eng
