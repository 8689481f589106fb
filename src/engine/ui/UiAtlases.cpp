#include "engine/ui/UiAtlases.h"

namespace eng {

TextureAtlas& UiAtlases::Glyphs() {
  static TextureAtlas atlas(1, 1024, 4096);
  return atlas;
}

TextureAtlas& UiAtlases::Images() {
  static TextureAtlas atlas(4, 512, 4096);
  return atlas;
}

Rect UiAtlases::Uv(const TextureAtlas& a, const glm::ivec4& rect) {
  const glm::vec2 inv(1.f / static_cast<float>(a.width()), 1.f / static_cast<float>(a.height()));
  const glm::vec4 r(rect);
  // Atlas rows run top first: the quad's bottom samples the rect's last row.
  return Rect{{r.x * inv.x, (r.y + r.w) * inv.y}, {(r.x + r.z) * inv.x, r.y * inv.y}};
}

Rect UiAtlases::Uv(const Sprite& s) { return Uv(s.source == Sprite::Source::Images ? Images() : Glyphs(), s.atlasRect); }

}  // namespace eng
