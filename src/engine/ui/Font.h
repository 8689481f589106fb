#pragma once
// Font: one typeface through FreeType, its glyphs rasterised on first use as signed
// distance fields into the glyph atlas (UiAtlases::Glyphs()). Metrics are in em (multiply
// by the font size in canvas units), taken unhinted so layout is the same at every window
// size and headless.
//
//   const eng::Font* f = eng::Font::Get(eng::FontStyle::Bold);
//   float w = f->GetGlyph(U'A').advance * 60.f;      // canvas units at size 60
//
// Fonts load from the assets' Fonts/ folder (falling back to the system's font folders)
// and stay loaded for the life of the process. Not here: shaping, kerning, bidi.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace eng {

enum class FontStyle { Light, Regular, Medium, Bold, Icons };

class Font {
 public:
  // Raster size of the distance fields (pixels per em) and their reach (pixels).
  static constexpr int kRasterSize = 48;
  static constexpr int kSpread = 6;

  struct Glyph {
    float advance = 0.f;           // em
    glm::vec2 offset{0.f};         // bottom-left of the atlas quad from the pen on the baseline, em
    glm::vec2 size{0.f};           // atlas quad size (padding included), em
    glm::vec2 inkSize{0.f};        // visible size, em
    glm::ivec4 atlasRect{0};       // atlas pixels; zero size for blanks
    bool found = false;            // the font has this character
  };

  // The font of a style, loaded on first use; null (with an error logged) if its file is
  // missing or unreadable.
  static const Font* Get(FontStyle style);
  static std::unique_ptr<Font> Load(const std::string& file);
  ~Font();

  // Never fails: a character the font lacks gives its missing-glyph box.
  const Glyph& GetGlyph(char32_t cp) const;
  // Rasterises the (ASCII) characters now, so a screen's first frame does not (about 2 ms
  // a glyph): call it while loading.
  void Prewarm(std::string_view asciiText) const;
  float ascender() const { return ascender_; }    // em, above the baseline
  float descender() const { return descender_; }  // em, negative
  float lineHeight() const { return lineHeight_; } // em, baseline to baseline

 private:
  Font() = default;
  Glyph Rasterise(char32_t cp) const;
  struct Face;
  std::unique_ptr<Face> face_;
  float ascender_ = 0.8f, descender_ = -0.2f, lineHeight_ = 1.2f;
  mutable std::array<const Glyph*, 128> ascii_{};
  mutable std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace eng
