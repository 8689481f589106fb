#pragma once
// Sprite: a picture in one of the UI atlases. Icons are glyphs of the icon font, stored as
// signed distance fields in the glyph atlas (crisp at any size, tinted by the drawing
// colour); images are premultiplied RGBA in the image atlas and may have slicing borders.
#include <glm/glm.hpp>

namespace eng {

struct Sprite {
  enum class Source : unsigned char { None, Glyphs, Images };
  Source source = Source::None;
  glm::ivec4 atlasRect{0};   // x, y, w, h in atlas pixels (glyphs: including the SDF padding)
  float padding = 0.f;       // SDF padding on each side of atlasRect, atlas pixels
  glm::vec2 size{0.f};       // natural size of the visible picture, canvas units
  glm::vec4 border{0.f};     // slicing borders left, bottom, right, top, canvas units (images)
  glm::vec4 color{1.f};      // multiplies the drawing colour (a gold coin, a red heart)

  bool valid() const { return source != Source::None; }
  float aspect() const { return size.y > 0.f ? size.x / size.y : 1.f; }
};

}  // namespace eng
