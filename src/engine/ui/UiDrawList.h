#pragma once
// UiDrawList: the canvas as vertices, four per quad, in draw order, built on the CPU each
// frame (headless too) and uploaded by UiRenderer in one buffer. A quad carries what the
// fragment shader needs to shade it: a solid (optionally rounded, bordered) rectangle, an
// image from the image atlas, or a distance-field glyph from the glyph atlas, each
// optionally cut by a horizontal, vertical or radial fill.
//
// Each quad is also sorted into the cheapest shader program that draws it (UiProgram), and
// runs of adjacent quads with the same program form one batch (batches()), so the renderer
// issues one draw per batch and every pixel runs only the code its quad needs. Batches keep
// the painter's order exactly: a quad of another program always starts a new batch.
//
// Vertex order in a quad: bottom-left, bottom-right, top-right, top-left (two triangles
// 0-1-2, 2-3-0). Colours are straight RGBA8; the shader premultiplies. Clear() keeps the
// capacity, so a steady canvas allocates nothing per frame.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace eng {

enum class UiMode : uint8_t { Solid = 0, Image = 1, Glyph = 2 };
enum class FillMethod : uint8_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// The shader program a quad needs: a shape, plus kRadialBit when an unfinished radial fill
// cuts it (the only case that needs an angle per pixel). Straight fills cost every program
// the same single clamp, so they need no program of their own.
enum class UiProgram : uint8_t { Rect = 0, RoundedRect = 1, Image = 2, Glyph = 3 };
constexpr uint8_t kUiRadialBit = 4;
constexpr int kUiProgramCount = 8;

struct UiVertex {
  glm::vec2 pos;     // canvas units
  glm::vec2 uv;      // atlas, normalised
  uint32_t color;    // RGBA8, R in the low byte
  uint32_t color2;   // border (solid) or outline (glyph) colour
  glm::vec2 local;   // position relative to the element's centre, element units
  glm::vec2 half;    // element half size, element units
  glm::vec2 shape;   // solid: corner radius, border width; glyph: outline width, edge offset (SDF units)
  glm::vec4 params;  // mode, fill method, fill amount, fill origin + 4 * clockwise
  // How the quad maps to the screen, constant over it, so the shaders need no screen-space
  // derivatives: x is element units per canvas unit; y, z are atlas uv per element unit.
  glm::vec3 scale;
};

// Quads [firstQuad, firstQuad + quadCount) drawn with one program.
struct UiBatch {
  UiProgram shape = UiProgram::Rect;
  uint8_t program = 0;  // index below kUiProgramCount: shape | kUiRadialBit when radial
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

struct UiQuad {
  Rect local;              // the quad, element-local units
  Rect uv;                 // uv.min at the quad's min corner
  glm::vec4 color{1.f};
  glm::vec4 color2{0.f};
  UiMode mode = UiMode::Solid;
  Rect element;            // the whole element (for rounding and fills), element-local units
  glm::vec2 shape{0.f};
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.f;
  int fillOrigin = 0;      // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
};

class UiDrawList {
 public:
  void Clear() {
    vertices_.clear();
    batches_.clear();
  }
  void Add(const glm::mat3& toCanvas, const UiQuad& q);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }
  size_t quadCount() const { return vertices_.size() / 4; }

  static uint32_t Pack(const glm::vec4& color);
  // The program index (below kUiProgramCount) that shades q.
  static uint8_t ProgramFor(const UiQuad& q);

 private:
  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
};

}  // namespace eng
