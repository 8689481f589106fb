#pragma once
// UiAtlases: the two process-wide UI textures on the CPU side: the glyph atlas (one
// channel of signed distance: text and icons) and the image atlas (premultiplied RGBA).
// They are caches of immutable pictures, kept for the life of the process (not reset
// between tests: nothing observable depends on what they hold).
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureAtlas.h"

namespace eng {

class UiAtlases {
 public:
  static TextureAtlas& Glyphs();
  static TextureAtlas& Images();
  // Normalised uv of an atlas rect for a quad (uv.min at the quad's bottom-left).
  static Rect Uv(const TextureAtlas& atlas, const glm::ivec4& rect);
  static Rect Uv(const Sprite& sprite);
};

}  // namespace eng
