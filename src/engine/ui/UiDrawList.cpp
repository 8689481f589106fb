/*
 * Turns each quad into four vertices in canvas space and extends or opens a batch for it. Values
 * the shader needs over the whole quad, such as the fill and the scales, are worked out once and
 * repeated in all four vertices. Batches index quads by their position in the vertex list, so the
 * two lists must grow together.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace eng {

uint32_t UiDrawList::Pack(const glm::vec4& c) {
  // Clamps, then rounds to nearest: 0.5 becomes 128.
  auto b = [](float v) { return static_cast<uint32_t>((v < 0.f ? 0.f : v > 1.f ? 1.f : v) * 255.f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

uint8_t UiDrawList::ProgramFor(const UiQuad& q) {
  UiProgram shape = UiProgram::Rect;
  switch (q.mode) {
    case UiMode::Solid: shape = q.shape.x > 0.f ? UiProgram::RoundedRect : UiProgram::Rect; break;
    case UiMode::Image: shape = UiProgram::Image; break;
    case UiMode::Glyph: shape = UiProgram::Glyph; break;
  }
  // A complete radial fill cuts nothing, so it uses the plain program. An image filled halfway
  // gets 2 | 4 = 6.
  const bool radial = q.fill == FillMethod::Radial360 && q.fillAmount < 1.f;
  return static_cast<uint8_t>(static_cast<uint8_t>(shape) | (radial ? kUiRadialBit : 0));
}

void UiDrawList::Add(const glm::mat3& m, const UiQuad& q) {
  const glm::vec2 corners[4] = {q.local.min, {q.local.max.x, q.local.min.y}, q.local.max, {q.local.min.x, q.local.max.y}};
  const glm::vec2 uvs[4] = {q.uv.min, {q.uv.max.x, q.uv.min.y}, q.uv.max, {q.uv.min.x, q.uv.max.y}};
  // Measured from the element, not the quad, so a quad covering just part of an element still
  // rounds and fills as part of the whole.
  const glm::vec2 center = q.element.center();
  const glm::vec2 half = q.element.size() * 0.5f;
  const glm::vec4 params(static_cast<float>(q.mode), static_cast<float>(q.fill), std::clamp(q.fillAmount, 0.f, 1.f),
                         static_cast<float>(q.fillOrigin + (q.fillClockwise ? 4 : 0)));
  const uint32_t c1 = Pack(q.color), c2 = Pack(q.color2);
  const glm::vec2 axisX(m[0]), axisY(m[1]), origin(m[2]);
  // Element units per canvas unit: the inverse of the transform's mean linear scale. A
  // degenerate transform draws nothing, so any finite value does.
  const float area = std::abs(axisX.x * axisY.y - axisX.y * axisY.x);
  // A uniform scale of 2 gives area 4 and so 0.5 element units per canvas unit.
  const float unitsPerCanvas = area > 1e-12f ? 1.f / std::sqrt(area) : 1.f;
  const glm::vec2 quadSize = glm::max(glm::abs(q.local.size()), glm::vec2(1e-6f));
  // abs is needed because atlas rows run top first, which makes uv.max.y smaller than uv.min.y.
  const glm::vec2 uvPerUnit = glm::abs(q.uv.size()) / quadSize;
  const glm::vec3 scale(unitsPerCanvas, uvPerUnit.x, uvPerUnit.y);

  const uint8_t program = ProgramFor(q);
  // Taken before the vertices are added, since quadCount() is derived from their number.
  const auto quadIndex = static_cast<uint32_t>(quadCount());
  if (!batches_.empty() && batches_.back().program == program) {
    ++batches_.back().quadCount;
  } else {
    UiBatch b;
    // Masking with 3 strips the radial bit, which works while the shape values stay below 4.
    b.shape = static_cast<UiProgram>(program & (kUiRadialBit - 1));
    b.program = program;
    b.firstQuad = quadIndex;
    b.quadCount = 1;
    batches_.push_back(b);
  }

  // Grow once per quad, then write in place (capacity is kept across frames).
  const size_t at = vertices_.size();
  vertices_.resize(at + 4);
  // Taken after the resize, which may move the buffer.
  UiVertex* out = &vertices_[at];
  for (int i = 0; i < 4; ++i) {
    UiVertex& v = out[i];
    v.pos = origin + axisX * corners[i].x + axisY * corners[i].y;
    v.uv = uvs[i];
    v.color = c1;
    v.color2 = c2;
    v.local = corners[i] - center;
    v.half = half;
    v.shape = q.shape;
    v.params = params;
    v.scale = scale;
  }
}

}  // namespace eng
