/*
 * Lays text out in three passes over buffers that are reused between builds. Parse() turns the
 * string into items with advances, BreakLines() groups them into lines as index ranges, and
 * Build() walks those ranges with a pen to place the quads. Each pass reads what the one before it
 * stored, so the order is fixed. Items and quads point at glyphs and sprites owned elsewhere.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>

#include "engine/ui/SpriteAtlas.h"

namespace eng {
namespace {

// Inline sprites: one em tall, sitting a little below the baseline so they centre on
// capitals, with a little space either side.
constexpr float kSpriteHeight = 1.f;
constexpr float kSpriteDrop = 0.15f;
constexpr float kSpriteSide = 0.05f;

// Needs i < s.size() and moves i on by at least one byte, so the caller's loop ends. A stray or
// cut-off sequence gives U+FFFD and leaves the byte that broke it to be decoded next. Bytes C3 A9
// give 3 << 6 | 0x29 = 0xE9.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view v) {
  v = Trim(v);
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

// The inside of a "<...>" tag. True when it is a sprite tag (then *out is its sprite, or
// null when the atlas has no such sprite).
bool ParseSpriteTag(std::string_view tag, const SpriteAtlas& atlas, const Sprite** out) {
  tag = Trim(tag);
  if (tag.substr(0, 6) != "sprite") return false;
  std::string_view rest = tag.substr(6);
  *out = nullptr;
  auto byIndex = [&](std::string_view v) {
    v = Unquote(v);
    int index = -1;
    auto r = std::from_chars(v.data(), v.data() + v.size(), index);
    // The whole value must be a number: "3x" leaves *out null, yet the tag still counts as a
    // sprite tag and is swallowed.
    if (r.ec == std::errc() && r.ptr == v.data() + v.size()) *out = atlas.Get(index);
  };
  if (!rest.empty() && rest.front() == '=') {
    byIndex(rest.substr(1));
    return true;
  }
  // Rejects words that merely start with "sprite", such as "sprites", so they are shown as
  // written.
  if (rest.empty() || rest.front() != ' ') return false;
  rest = Trim(rest);
  if (rest.substr(0, 5) == "name=") {
    // A quoted name runs to its matching quote and may hold spaces: name="big coin" looks up big
    // coin, while name=big coin looks up big.
    std::string_view v = rest.substr(5);
    // An unquoted name ends at the next space (further attributes are ignored).
    if (!v.empty() && v.front() != '"' && v.front() != '\'') v = v.substr(0, v.find(' '));
    else if (!v.empty()) v = v.substr(0, v.find(v.front(), 1) + 1);
    *out = atlas.Find(Unquote(v));
    return true;
  }
  if (rest.substr(0, 6) == "index=") {
    std::string_view v = rest.substr(6);
    byIndex(v.substr(0, v.find(' ')));
    return true;
  }
  return false;
}

}  // namespace

void TextLayout::Parse(std::string_view text, const TextStyle& style, const Font& font) {
  items_.clear();
  const SpriteAtlas& atlas = style.sprites ? *style.sprites : SpriteAtlas::Default();
  const float size = style.fontSize;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<' && style.richText) {
      const size_t end = text.find('>', i);
      const Sprite* sprite = nullptr;
      // A '<' with no '>' after it, or whose tag is not a sprite tag, falls through and is read as
      // an ordinary character.
      if (end != std::string_view::npos && ParseSpriteTag(text.substr(i + 1, end - i - 1), atlas, &sprite)) {
        if (sprite && sprite->valid()) {
          // The advance includes a gap on both sides: at size 40 a square sprite takes 40 + 2 * 2
          // = 44 units.
          const float w = sprite->aspect() * kSpriteHeight * size;
          items_.push_back({Kind::Sprite, w + 2.f * kSpriteSide * size, nullptr, sprite});
        }
        i = end + 1;
        continue;
      }
    }
    const char32_t cp = DecodeUtf8(text, i);
    if (cp == '\n') {
      items_.push_back({Kind::Newline, 0.f, nullptr, nullptr});
      continue;
    }
    // Dropped so that "\r\n" makes one line break.
    if (cp == '\r') continue;
    const Font::Glyph& g = font.GetGlyph(cp == '\t' ? U' ' : cp);
    const Kind kind = (cp == ' ' || cp == '\t') ? Kind::Space : Kind::Glyph;
    // Stores the glyph's address, so it has to stay valid until Build() has placed the quads.
    items_.push_back({kind, g.advance * size, &g, nullptr});
  }
}

float TextLayout::LineWidth(size_t begin, size_t end) const {
  while (end > begin && items_[end - 1].kind == Kind::Space) --end;  // trailing spaces take no room
  float w = 0.f;
  for (size_t k = begin; k < end; ++k) w += items_[k].advance;
  return w;
}

// Greedy wrapping, with x as the width used so far. With 20 unit characters and a width of 100,
// "abc de" overflows at the e: the first line is "abc", and the next starts at d with x = 20
// before the e is added.
void TextLayout::BreakLines(float maxWidth, bool wrap) {
  lines_.clear();
  size_t begin = 0;
  float x = 0.f;
  // SIZE_MAX means the current line has no space to break at.
  size_t lastSpace = SIZE_MAX;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (it.kind == Kind::Newline) {
      lines_.push_back({begin, i, LineWidth(begin, i)});
      begin = i + 1;
      x = 0.f;
      lastSpace = SIZE_MAX;
      continue;
    }
    // A space never starts a new line itself; it may hang past the edge, since LineWidth() ignores
    // trailing spaces.
    if (it.kind == Kind::Space) {
      lastSpace = i;
      x += it.advance;
      continue;
    }
    // i > begin leaves at least one item on a line, even one wider than the box.
    if (wrap && i > begin && x + it.advance > maxWidth) {
      if (lastSpace != SIZE_MAX) {
        lines_.push_back({begin, lastSpace, LineWidth(begin, lastSpace)});
        // The space at the break belongs to neither line; what follows it has already been passed,
        // so its width is summed again.
        begin = lastSpace + 1;
        x = 0.f;
        for (size_t k = begin; k < i; ++k) x += items_[k].advance;
      } else {
        lines_.push_back({begin, i, LineWidth(begin, i)});
        begin = i;
        x = 0.f;
      }
      lastSpace = SIZE_MAX;
    }
    x += it.advance;
  }
  // Runs even with no items, so there is always at least one line: empty text is one line tall,
  // and a final "\n" adds an empty line.
  lines_.push_back({begin, items_.size(), LineWidth(begin, items_.size())});
}

void TextLayout::Build(std::string_view text, const TextStyle& style, const Rect& box) {
  quads_.clear();
  const Font* font = style.font ? style.font : Font::Get(FontStyle::Bold);
  if (!font) {
    items_.clear();
    lines_.clear();
    size_ = glm::vec2(0.f);
    bounds_ = Rect{box.center(), box.center()};
    return;
  }
  const float size = style.fontSize;
  Parse(text, style, *font);
  BreakLines(box.width(), style.wrap);

  const float asc = font->ascender() * size, desc = font->descender() * size;
  const float lineH = font->lineHeight() * size * style.lineSpacing;
  float width = 0.f;
  for (const Line& l : lines_) width = std::max(width, l.width);
  // Line spacing applies only between lines; the block itself runs from the first ascender to the
  // last descender.
  const float height = static_cast<float>(lines_.size() - 1) * lineH + (asc - desc);
  size_ = {width, height};

  const int a = static_cast<int>(style.align);
  // Relies on TextAlign listing its values row by row, left to right: Right is 5, giving col 2 and
  // row 1.
  const int col = a % 3, row = a / 3;  // col 0 left 1 centre 2 right; row 0 top 1 middle 2 bottom
  const float top = row == 0 ? box.max.y : row == 1 ? box.center().y + height * 0.5f : box.min.y + height;
  auto lineLeft = [&](float w) { return col == 0 ? box.min.x : col == 1 ? box.center().x - w * 0.5f : box.max.x - w; };
  bounds_ = Rect{{lineLeft(width), top - height}, {lineLeft(width) + width, top}};

  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    const float baseline = top - asc - static_cast<float>(li) * lineH;
    float pen = lineLeft(line.width);
    for (size_t k = line.begin; k < line.end; ++k) {
      const Item& it = items_[k];
      // Glyphs without a picture add no quad, but the pen still advances below.
      if (it.kind == Kind::Glyph && it.glyph->atlasRect.z > 0) {
        const glm::vec2 p(pen + it.glyph->offset.x * size, baseline + it.glyph->offset.y * size);
        quads_.push_back({Rect::FromPosSize(p, it.glyph->size * size), it.glyph->atlasRect, nullptr});
      } else if (it.kind == Kind::Sprite) {
        const float h = kSpriteHeight * size;
        const glm::vec2 p(pen + kSpriteSide * size, baseline - kSpriteDrop * size);
        quads_.push_back({Rect::FromPosSize(p, {it.sprite->aspect() * h, h}), it.sprite->atlasRect, it.sprite});
      }
      pen += it.advance;
    }
  }
}

// Only size_ is used, and it does not depend on alignment, so the quads' positions in this box,
// possibly infinitely wide, don't matter. The scratch layout is per thread and keeps its buffers
// between calls.
glm::vec2 TextLayout::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
  thread_local TextLayout scratch;
  scratch.Build(text, style, Rect{{0.f, 0.f}, {maxWidth, 0.f}});
  return scratch.size();
}

}  // namespace eng
