#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace eng {

uint32_t UiDrawList::Pack(const glm::vec4& c) {
  auto b = [](float v) { return static_cast<uint32_t>((v < 0.f ? 0.f : v > 1.f ? 1.f : v) * 255.f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void UiDrawList::Add(const glm::mat3& m, const UiQuad& q) {
  const glm::vec2 corners[4] = {q.local.min, {q.local.max.x, q.local.min.y}, q.local.max, {q.local.min.x, q.local.max.y}};
  const glm::vec2 uvs[4] = {q.uv.min, {q.uv.max.x, q.uv.min.y}, q.uv.max, {q.uv.min.x, q.uv.max.y}};
  const glm::vec2 center = q.element.center();
  const glm::vec2 half = q.element.size() * 0.5f;
  const glm::vec4 params(static_cast<float>(q.mode), static_cast<float>(q.fill), std::clamp(q.fillAmount, 0.f, 1.f),
                         static_cast<float>(q.fillOrigin + (q.fillClockwise ? 4 : 0)));
  const uint32_t c1 = Pack(q.color), c2 = Pack(q.color2);
  // Grow once per quad, then write in place (capacity is kept across frames).
  const size_t at = vertices_.size();
  vertices_.resize(at + 4);
  UiVertex* out = &vertices_[at];
  const glm::vec2 axisX(m[0]), axisY(m[1]), origin(m[2]);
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
  }
}

}  // namespace eng
