#pragma once
// TextLayout: turns a UTF-8 string into positioned glyph and inline-sprite quads inside a
// box: line breaks ("\n"), word wrapping (at spaces; a word longer than the line breaks
// between characters), nine alignments and line spacing. With rich text on, the tags
// "<sprite name=coin>", "<sprite name=\"coin\">", "<sprite index=0>" and "<sprite=0>" put
// a sprite of the atlas in the line, one em tall; an unknown sprite draws nothing; any
// other "<...>" is shown as written.
//
//   eng::TextLayout layout;                         // keep it: its buffers are reused
//   layout.Build("Lv. 12", style, box);             // box in local units, y up
//   for (auto& g : layout.glyphs()) ...             // quads in the same units
//   glm::vec2 s = eng::TextLayout::Measure("<sprite name=coin> 250", style);
//
// Pure CPU work with no GL: glyphs missing from the atlas are rasterised on first use.
#include <limits>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace eng {

class SpriteAtlas;

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct TextStyle {
  const Font* font = nullptr;       // null: Quicksand Bold
  float fontSize = 48.f;            // canvas units per em
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  float lineSpacing = 1.f;          // times the font's line height
  bool richText = true;
  const SpriteAtlas* sprites = nullptr;  // null: SpriteAtlas::Default()
};

class TextLayout {
 public:
  struct Quad {
    Rect rect;                   // local units
    glm::ivec4 atlasRect{0};     // glyph atlas for text, the sprite's atlas otherwise
    const Sprite* sprite = nullptr;
  };

  // Lays text out in box. Without wrapping, lines run past the box's sides.
  void Build(std::string_view text, const TextStyle& style, const Rect& box);
  // The size the text needs: the widest line by the block's height, wrapped at maxWidth.
  static glm::vec2 Measure(std::string_view text, const TextStyle& style,
                           float maxWidth = std::numeric_limits<float>::infinity());

  const std::vector<Quad>& quads() const { return quads_; }
  glm::vec2 size() const { return size_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // Where the laid-out block sits in the box.
  const Rect& bounds() const { return bounds_; }

 private:
  enum class Kind : unsigned char { Glyph, Space, Newline, Sprite };
  struct Item {
    Kind kind;
    float advance;
    const Font::Glyph* glyph;
    const Sprite* sprite;
  };
  struct Line {
    size_t begin, end;
    float width;
  };
  void Parse(std::string_view text, const TextStyle& style, const Font& font);
  void BreakLines(float maxWidth, bool wrap);
  float LineWidth(size_t begin, size_t end) const;

  std::vector<Item> items_;
  std::vector<Line> lines_;
  std::vector<Quad> quads_;
  glm::vec2 size_{0.f};
  Rect bounds_;
};

}  // namespace eng
