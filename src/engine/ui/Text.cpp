/*
 * Keeps a label's layout up to date and turns it into quads. layout() compares a key of the
 * current inputs with the last build's key, so callers just change fields, and it also settles
 * resolved_, the size actually used. Populate() must therefore call layout() before it reads
 * resolved_. The preferred sizes bypass this cache and measure afresh at fontSize, ignoring best
 * fit.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlases.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

TextStyle Text::Style(float size) const {
  TextStyle s;
  s.font = Font::Get(fontStyle);
  s.fontSize = size;
  s.align = align;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  return s;
}

const TextLayout& Text::layout() const {
  const RectTransform* rt = rectTransform();
  const Rect box = rt ? rt->rect() : Rect{};
  // A new key_ has textVersion 0 while textVersion_ starts at 1, so the first call builds. The key
  // holds the whole box, so moving it rebuilds too: quads are placed in box coordinates.
  const Key key{textVersion_, box, fontStyle, fontSize, lineSpacing, minSize, maxSize, align, wrap, richText, bestFit};
  if (key == key_) return layout_;
  resolved_ = fontSize;
  if (bestFit && box.width() > 0.f && box.height() > 0.f) {
    // Largest whole size in [minSize, maxSize] whose layout fits the box.
    int lo = static_cast<int>(std::ceil(minSize)), hi = static_cast<int>(std::floor(maxSize));
    // Stays at the rounded-up minimum if no size fits. For a range of 10 to 72 the first try is
    // 41; if that fits, the next is 57.
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      layout_.Build(text_, Style(static_cast<float>(mid)), box);
      const glm::vec2 s = layout_.size();
      if (s.y <= box.height() + 0.01f && s.x <= box.width() + 0.01f) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    resolved_ = static_cast<float>(best);
  }
  // The last size tried need not be the best one, so build again.
  layout_.Build(text_, Style(resolved_), box);
  key_ = key;
  return layout_;
}

float Text::resolvedFontSize() const {
  layout();
  return resolved_;
}

float Text::preferredWidth() const { return TextLayout::Measure(text_, Style(fontSize)).x; }

float Text::preferredHeight() const {
  const RectTransform* rt = rectTransform();
  const float w = rt && wrap ? rt->rect().width() : INFINITY;
  return TextLayout::Measure(text_, Style(fontSize), w).y;
}

void Text::Populate(UiDrawList& out) const {
  const RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  const TextLayout& l = layout();
  const glm::vec4 c = drawColor();
  const float size = std::max(1.f, resolved_);
  // Outline in distance-field units: the field spans 2 * spread raster pixels per unit.
  const float outline =
      std::clamp(outlineWidth * Font::kRasterSize / size / (2.f * Font::kSpread), 0.f, 0.45f);
  glm::vec4 oc = outlineColor * tint;
  oc.a *= color.a * rt->groupAlpha();

  const TextureAtlas& glyphs = UiAtlases::Glyphs();
  auto emit = [&](glm::vec2 offset, const glm::vec4& colour, bool main) {
    for (const TextLayout::Quad& g : l.quads()) {
      UiQuad q;
      q.local = Rect{g.rect.min + offset, g.rect.max + offset};
      q.color = colour;
      q.mode = UiMode::Glyph;
      if (g.sprite) {
        const Sprite& s = *g.sprite;
        if (main) q.color *= s.color;
        q.uv = UiAtlases::Uv(s);
        if (s.source == Sprite::Source::Images) {
          q.mode = UiMode::Image;
        } else {
          // The laid-out quad covers only the ink, but the atlas rect includes padding, so widen
          // the quad in proportion. An 80 pixel side with padding 8 has 64 of ink, so a 32 unit
          // quad gains 4 units per side.
          const glm::vec2 ink = glm::vec2(s.atlasRect.z, s.atlasRect.w) - 2.f * s.padding;
          const glm::vec2 pad = s.padding * q.local.size() / glm::max(ink, glm::vec2(1.f));
          q.local = Rect{q.local.min - pad, q.local.max + pad};
        }
      } else {
        q.uv = UiAtlases::Uv(glyphs, g.atlasRect);
      }
      q.element = q.local;
      // The shadow pass outlines in its own colour, so the shadow matches the outlined letter
      // shape.
      if (q.mode == UiMode::Glyph && outline > 0.f) {
        q.shape = {outline, 0.f};
        q.color2 = main ? oc : colour;
      }
      out.Add(rt->localToCanvas(), q);
    }
  };
  // Later quads draw over earlier ones, so the shadow goes first.
  if (shadowColor.a > 0.f) {
    glm::vec4 sc = shadowColor;
    sc.a *= color.a * tint.a * rt->groupAlpha();
    emit(shadowOffset, sc, false);
  }
  emit(glm::vec2(0.f), c, true);
}

}  // namespace eng
