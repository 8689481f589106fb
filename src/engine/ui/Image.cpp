/*
 * Turns an image's settings into quads for the draw list. Populate prepares one quad with the
 * rect, colour and fill, then takes one of three routes: a solid shape when there is no valid
 * sprite, a distance-field quad for a glyph, or a textured quad for a picture, which AddSliced may
 * split into nine. The rect and matrix come from the last layout, so layout has to run first.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiAtlases.h"

namespace eng {

bool Image::SetSprite(std::string_view name) {
  sprite = SpriteAtlas::Default().Find(name);
  return sprite != nullptr;
}

void Image::Populate(UiDrawList& out) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  UiQuad q;
  q.local = r;
  q.element = r;
  q.color = drawColor();
  if (type == Type::Filled) {
    q.fill = fillMethod;
    q.fillAmount = fillAmount;
    q.fillOrigin = fillOrigin;
    q.fillClockwise = fillClockwise;
    if (fillAmount <= 0.f) return;
  }
  if (!sprite || !sprite->valid()) {
    const float radius = std::clamp(cornerRadius, 0.f, 0.5f * std::min(r.width(), r.height()));
    q.mode = UiMode::Solid;
    q.shape = {radius, std::max(0.f, borderWidth)};
    // The border fades with the image and its groups.
    q.color2 = borderColor * tint;
    q.color2.a *= color.a * rt->groupAlpha();
    out.Add(rt->localToCanvas(), q);
    return;
  }
  q.color *= sprite->color;
  q.uv = UiAtlases::Uv(*sprite);
  if (preserveAspect && sprite->size.x > 0.f && sprite->size.y > 0.f) {
    // The smaller ratio fits both sides: a 100 x 50 sprite in a 300 x 300 rect gives k = 3 and a
    // centred 300 x 150 quad.
    const float k = std::min(r.width() / sprite->size.x, r.height() / sprite->size.y);
    const glm::vec2 half = sprite->size * k * 0.5f;
    q.local = Rect{r.center() - half, r.center() + half};
    q.element = q.local;
  }
  if (sprite->source == Sprite::Source::Glyphs) {
    q.mode = UiMode::Glyph;
    // The distance field reaches past the ink: grow the quad by the padding, to scale.
    const glm::vec2 ink = glm::vec2(sprite->atlasRect.z, sprite->atlasRect.w) - 2.f * sprite->padding;
    // Ink 36 pixels wide drawn over 72 units turns a padding of 6 pixels into 12 units on each
    // side. q.element keeps the rect without padding.
    const glm::vec2 pad = sprite->padding * q.local.size() / glm::max(ink, glm::vec2(1.f));
    q.local = Rect{q.local.min - pad, q.local.max + pad};
    out.Add(rt->localToCanvas(), q);
    return;
  }
  q.mode = UiMode::Image;
  if (type == Type::Sliced && sprite->border != glm::vec4(0.f)) {
    AddSliced(out, q);
    return;
  }
  out.Add(rt->localToCanvas(), q);
}

void Image::AddSliced(UiDrawList& out, const UiQuad& base) const {
  const Rect& r = base.local;
  const Sprite& s = *sprite;
  // Borders shrink together when the rect is smaller than both borders.
  const float kx = std::min(1.f, r.width() / std::max(1e-6f, s.border.x + s.border.z));
  // With borders of 30 and 50 in a rect 40 high, ky is 0.5: the edges take 15 and 25 and the
  // middle row has no height.
  const float ky = std::min(1.f, r.height() / std::max(1e-6f, s.border.y + s.border.w));
  const float xs[4] = {r.min.x, r.min.x + s.border.x * kx, r.max.x - s.border.z * kx, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + s.border.y * ky, r.max.y - s.border.w * ky, r.max.y};
  const Rect& uv = base.uv;
  const glm::vec2 perUnit = uv.size() / glm::max(s.size, glm::vec2(1e-6f));
  // The texture cuts use the full borders, not the shrunken ones, so a small rect squeezes the
  // border art instead of cropping it.
  const float us[4] = {uv.min.x, uv.min.x + s.border.x * perUnit.x, uv.max.x - s.border.z * perUnit.x, uv.max.x};
  const float vs[4] = {uv.min.y, uv.min.y + s.border.y * perUnit.y, uv.max.y - s.border.w * perUnit.y, uv.max.y};
  UiQuad q = base;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      q.local = Rect{{xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}};
      if (q.local.width() <= 0.f || q.local.height() <= 0.f) continue;
      q.uv = Rect{{us[x], vs[y]}, {us[x + 1], vs[y + 1]}};
      out.Add(rectTransform()->localToCanvas(), q);
    }
}

}  // namespace eng
