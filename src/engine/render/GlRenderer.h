#pragma once
// GlRenderer: the forward renderer on OpenGL 3.3 core / GLES 3. Draws a scene's registered
// meshes, outlines and particles into its own offscreen target (multisampled where asked
// and the GPU allows), so a window, a hidden window and a screenshot all share one path:
//
//   eng::GlRenderer gl;                          // with a current GL context
//   if (!gl.Init(&error)) { print error; exit 1; }
//   scene.Service<eng::Renderer>().Attach(&gl);
//   per frame: gl.SetFrameSize(w, h); [Renderer::Render draws the scene];
//              gl.BeginOverlay();  ui.Draw(...);  gl.Present(0);   // or ReadPixels
//   gl.Shutdown();                               // before the context goes
//
// Passes: shadow map (casters, from the light, fitted tightly around them in light space),
// lit opaque meshes (frustum-culled, one instanced draw per mesh, nearest first so hidden
// pixels are rejected by the depth test before shading), inverted-hull outlines (only the
// objects whose outline is on), particles (billboards, additive then alpha), then the
// resolve into a single-sample colour buffer that the overlay (UI) draws on top of. Without
// MSAA the resolve is an edge-smoothing pass (a small FXAA-like filter on luma) instead.
// Shadow and outline passes draw each mesh's welded hull (GlMeshCache), which has fewer
// vertices: under a software rasteriser vertex work runs on the main thread.
// Lighting runs in linear space and the shader writes gamma-encoded colour, so the target
// is a plain RGBA8 buffer and the UI blends in sRGB as designers expect. Every per-frame
// array is kept and reused: a steady scene allocates nothing per frame.
// A frame whose 3D content is exactly the last one's (same camera, light, meshes, poses,
// colours, outlines; no particles) is not drawn again: the scene target still holds it, and
// only a copy of the last smoothed picture (or the MSAA resolve) and the overlay run. A
// settled heap under a software rasteriser then costs a few milliseconds a frame instead of
// a full redraw. A mesh that moved by less than half a pixel since the kept picture
// was drawn (a heap that is awake but resting, its bodies creeping before they sleep) counts
// as unchanged: it is drawn, if at all, where the kept picture has it, so small moves add up
// against that picture and not from frame to frame.
// When only some meshes changed (a toy lifted out of the heap, a highlight, a burst of
// particles) and the camera, light and shadow fit did not, only the damage is drawn again
// (DamageList): the old and new footprint of each changed mesh on screen, stretched along
// the light down to the lowest receiver for a caster (where its shadow can fall), and of
// each burst of particles this frame and the last. Those rectangles are cleared and redrawn
// with the scissor on, with only the meshes that reach into them, and the shadow map is
// redrawn likewise where changed casters were or are; the smoothing pass then runs only
// around them. Under a software rasteriser every mesh drawn costs vertex and set-up work on
// the main thread, so a frame that changes a few toys costs a few toys. The shadow fit is
// held while the casters stay inside it (and fill most of it), so that a moving toy does
// not shift every shadow texel. More than half the picture damaged draws it all. Under a
// software rasteriser draws are flushed every so many triangles, so that its threads shade
// one batch while the main thread bins the next.
// Dynamic resolution (off unless asked; the window turns it on): while recent frames run
// over budget the 3D pass draws into a smaller scene target (down to 60 % of the pixels,
// ResolutionGovernor) that the smoothing pass scales up with bilinear taps; the UI still
// draws at full size. A still picture is never kept at the smaller size: once the 3D content
// stops changing it is drawn once more at full size, and that picture is kept. MSAA targets
// always draw at full size (a multisampled blit cannot scale).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DamageList.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlShader.h"
#include "engine/render/Renderer.h"
#include "engine/render/ResolutionGovernor.h"

namespace eng {

class Light;
class MeshRenderer;

class GlRenderer : public RenderBackend {
 public:
  struct Stats {
    // meshes: drawn in the lit pass (after culling); culled: outside the view.
    int meshes = 0, outlines = 0, particles = 0, drawCalls = 0, culled = 0, casters = 0;
    // Submitted to the lit and outline passes, and to the shadow pass.
    int triangles = 0, shadowTriangles = 0;
    bool reused = false;  // the 3D content was unchanged: the last frame's picture was kept
    bool partial = false;  // only the damaged parts of the kept picture were drawn
    float redrawn = 0.f;   // share of the scene target's pixels drawn (1 for a whole picture)
    float sceneScale = 1.f;  // of each side of the frame, in the 3D pass that drew the picture
    bool smoothed = true;    // the edge filter ran on that picture
    bool shadowsBehind = false;  // lit with the last frame's shadow map (see DrawScene)
  };

  GlRenderer() = default;
  ~GlRenderer() override = default;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Samples: requested MSAA level (clamped to what the GPU offers; 1 = off, edges then get
  // the smoothing pass). Shadow map size in texels (square).
  bool Init(std::string* error, int samples = 1, int shadowMapSize = 1024);
  void Shutdown();

  // Pixel size of the frame; targets are rebuilt when it changes.
  void SetFrameSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

  // Dynamic resolution: on, the length of each frame (seconds of wall time, the whole frame
  // and not only its drawing) is reported with AddFrameTime and picks the next frames' scale
  // (and, at the lowest level, skips the edge filter). Only frames that drew the whole
  // picture at the picked level count: a kept, partly drawn or full-size still picture says
  // nothing of what a moving one costs at that level (with them counted, the still moments
  // between taps stepped the scale back up, and each tap's first frames were drawn at full
  // size).
  void SetDynamicResolution(bool on);
  bool dynamicResolution() const { return dynamicResolution_; }
  void AddFrameTime(double seconds);
  // The next frame's 3D pass draws the whole picture, at full size whatever the recent frame
  // times (a screenshot).
  void DrawFullSizeNextFrame() { fullSizeNext_ = true; }

  void DrawScene(const Renderer& renderer) override;
  // Resolves the scene and binds the single-sample buffer for overlays (the UI).
  void BeginOverlay();
  // Copies the finished frame to framebuffer 0 (the window), its bottom-left corner at
  // (x, y) in GL's pixels (bottom-up), where the window is larger than the frame.
  void Present(unsigned defaultFramebuffer = 0, int x = 0, int y = 0);
  // RGBA8 rows, top row first (ready for a PNG).
  void ReadPixels(std::vector<uint8_t>& rgba);
  const Stats& stats() const { return stats_; }

 private:
  // Per-instance attributes, one layout for every mesh pass.
  struct Instance {
    float model[12];  // rows of the affine object-to-world matrix
    float normal[9];  // inverse transpose of its 3x3 part, by columns
    float color[4];   // lit: linear albedo; outline: the outline colour as given (sRGB)
    float params[4];  // specular, unused, outline width (px), unused
  };
  struct Item {
    const GlMesh* mesh;
    unsigned vao;  // of the mesh when gathered: a swept mesh's slot may hold a new one
    float depth;  // along the camera's view axis, of the bounds' centre
    bool visible, caster, outline, receives;
    bool coarse;  // small on screen: the lit pass draws the mesh's coarse stand-in
    int8_t side;  // coarse: seen along its +y (1) or -y (-1) axis, its runs for that side only
    Instance instance;
    glm::vec4 outlineColor;
    float outlineWidth;
    glm::vec3 centre, extent;  // world bounds
    // Footprints (Footprints()): drawn pixels in the scene target (outline included); those
    // and, for a caster, where its shadow can fall; a caster's texels in the shadow map.
    // whole: the footprint cannot be bounded (a corner behind the camera, a low light).
    PixelRect drawn, reach, light;
    bool whole;
  };
  struct Group {
    const GlMesh* mesh;
    int first, count;
    float depth;    // nearest instance
    bool receives;  // lit pass: drawn with the shadow-sampling program
    bool coarse;    // lit pass: the coarse stand-in's geometry
    int8_t side;    // of the coarse stand-in: 1 or -1 one side's runs, 0 all
  };
  // The meshes drawn into one damaged rectangle (or, for a whole picture, all of them).
  struct Pass {
    PixelRect rect;
    std::vector<Group> lit, outlines;
  };
  struct ParticleInstance {
    float posSize[4];
    float color[4];
    float misc[4];  // rotation (radians), shape, unused, unused
  };

  bool BuildTargets(std::string* error);
  void FreeTargets();
  // The scene target (without MSAA) at the given size; the other targets keep the frame's.
  bool SizeSceneTarget(int width, int height);
  void GatherMeshes(const Renderer& renderer, const glm::mat4& viewProj, const glm::vec3& camPos,
                    const glm::vec3& camForward, float pixelsPerUnitAtDepth1);
  // Gives items that moved less than kHoldBelowPixels since the last drawn frame that
  // frame's pose (the same renderer's item there, with the same mesh and flags).
  void HoldSubPixelMoves(float pixelsPerUnitAtDepth1);
  // Pairs every item with its index in drawnItems_ (match_, -1 for a new one).
  void MatchDrawn();
  void Footprints(const glm::mat4& viewProj, const glm::vec3& lightDir);
  // Adds the footprints of everything that changed since the kept picture; false when some
  // footprint cannot be bounded.
  bool CollectDamage();
  // Instance ranges for each pass: one for the whole picture (every visible item, every
  // caster) or one per damaged rectangle with the items that reach into it.
  void BuildBatches(bool partial);
  void FitShadow(const glm::vec3& lightDir);
  void ShadowPass(bool partial);
  enum class Geometry { Full, Hull, Shadow };  // which of a GlMesh's vertex arrays
  void DrawGroups(const std::vector<Group>& groups, Geometry geometry);
  void BindInstances(int first);
  // The frame's particles into the particle buffer, and each burst's footprint into
  // particleRects_.
  void GatherParticles(const Renderer& renderer, const glm::mat4& viewProj, const glm::vec3& camPos);
  void DrawParticles(const glm::mat4& viewProj, const glm::vec3& camRight, const glm::vec3& camUp);
  void Resolve();
  // Everything the whole 3D picture depends on but the meshes: a change redraws all of it.
  struct View {
    int width = 0, height = 0;
    glm::mat4 viewProj{1.f}, lightViewProj{1.f};
    glm::vec3 camPos{0.f};
    glm::vec4 clear{0.f};
    float shadowTexelWorld = 0.f, shadowStrength = 0.f, floorY = 0.f;
    bool anyCaster = false, light = false;
    glm::vec3 lightDirection{0.f}, lightColor{0.f}, sky{0.f}, ground{0.f};
    float intensity = 0.f, ambient = 0.f;
    bool operator==(const View&) const = default;
  };
  View ViewOf(const glm::mat4& viewProj, const glm::vec3& camPos, const glm::vec4& clear, const Light* light,
              float shadowStrength) const;

  bool ready_ = false;
  // glDrawElementsInstancedBaseInstance is there (desktop GL 4.2 or its extension): each
  // vertex array gets the instance attributes once, and a draw names its first instance
  // instead of re-pointing eleven attributes, which Mesa re-validates on every draw.
  bool baseInstance_ = false;
  int requestedSamples_ = 1, samples_ = 1, shadowSize_ = 1024, shadowMostSize_ = 1024;
  int width_ = 0, height_ = 0;
  bool targetsBuilt_ = false;
  bool resolved_ = false;

  // Targets: the scene draws into msaa (colour+depth renderbuffers, blitted into resolve)
  // or, without MSAA, into scene (colour texture + depth) which the smoothing pass filters
  // into resolve. Overlays draw on resolve, which is what is presented and read back.
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;  // of the scene (or MSAA) target
  unsigned resolveFbo_ = 0, resolveColor_ = 0;
  // Without MSAA: the smoothed 3D picture before the overlay, at the scene's size, kept and
  // copied (scaled up) into resolve every frame, so the smoothing filter runs only where the
  // scene changed (smoothRects_).
  unsigned smoothedFbo_ = 0, smoothedColor_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;

  GlShader lit_, litShadowed_, outline_, depth_, particle_, smooth_;
  GlMeshCache meshes_;
  unsigned instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;  // bytes
  unsigned quadVao_ = 0, quadVbo_ = 0, particleVbo_ = 0;
  size_t particleCapacity_ = 0;  // bytes

  std::vector<Item> items_;
  std::vector<const MeshRenderer*> owners_;  // of items_, in the same order
  // The items of the frame whose picture the scene target holds.
  std::vector<Item> drawnItems_;
  std::vector<std::pair<const MeshRenderer*, int>> drawnIndex_;  // their owners, sorted
  std::vector<int> match_;           // per item: its index in drawnItems_, or -1
  std::vector<unsigned char> seen_;  // per drawn item: matched this frame
  std::vector<int> order_;  // indices into items_, sorted per pass
  std::vector<Instance> instances_;
  // Passes in use this frame (the vectors keep their capacity across frames).
  std::vector<Pass> passes_, shadowPasses_;
  int passCount_ = 0, shadowPassCount_ = 0;
  DamageList damage_, shadowDamage_;
  // Bursts' footprints this frame and in the kept picture (erased where they were).
  std::vector<PixelRect> particleRects_, drawnParticleRects_;
  // Scene pixels the smoothing pass must filter again; smoothAll_ for the whole picture.
  std::vector<PixelRect> smoothRects_;
  bool smoothAll_ = true;
  // The frame's particles: additive ones first (additiveCount_), then alpha-blended ones.
  std::vector<ParticleInstance> additive_, alpha_;
  size_t additiveCount_ = 0;
  bool particlesWhole_ = false;  // some particle's footprint cannot be bounded
  std::vector<std::pair<float, ParticleInstance>> alphaSort_;
  glm::mat4 lightViewProj_{1.f};
  float shadowTexelWorld_ = 0.01f;  // world size of one shadow-map texel
  bool anyCaster_ = false;
  // The fitted box in light space (the casters' bounds, padded) and the direction it was fitted to.
  glm::vec3 fitLo_{0.f}, fitHi_{0.f}, fitDir_{0.f};
  bool fitValid_ = false;
  float floorY_ = 0.f;  // lowest point of any receiver: how far down a shadow can fall
  Stats stats_, lastDrawnStats_;
  View view_, drawnView_;
  // The scene target holds the picture of drawnView_ and drawnItems_ (and the shadow map
  // that picture's shadows).
  bool sceneValid_ = false;
  ResolutionGovernor governor_;
  bool dynamicResolution_ = false;
  // The last frame drew the whole picture at the governor's level (its scale and filtering).
  bool wholeAtPickedLevel_ = false;
  bool sceneSmoothed_ = true;  // the kept picture is shown through the edge filter
  // The kept picture's shadows are of its casters a frame before it: it is not drawn again in
  // part (drawn at the lowest level, it is a small picture, which is never kept either).
  bool shadowsStale_ = false;
  bool fullSizeNext_ = false;
  bool softwareRasteriser_ = false;  // llvmpipe and its kin (see kFlushEveryTriangles)
  int unflushedTriangles_ = 0;
};

}  // namespace eng
