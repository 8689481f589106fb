/*
 * Loads font faces through FreeType and turns characters into distance-field glyphs in a shared
 * atlas, on demand. Get loads a style at its first request and keeps the result; GetGlyph does the
 * same for each character, calling Rasterise on a miss. Metrics are stored as fractions of an em,
 * so text of any size can scale the same glyph.
 */
#include "engine/ui/Font.h"

#include <filesystem>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/UiAtlases.h"

namespace eng {
namespace {

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
    FT_Int spread = Font::kSpread;
    // FreeType has separate renderers for outlines ("sdf") and bitmaps ("bsdf"); both get the same
    // spread.
    FT_Property_Set(l, "sdf", "spread", &spread);
    FT_Property_Set(l, "bsdf", "spread", &spread);
    return l;
  }();
  return lib;
}

struct StyleFile {
  const char* asset;
  const char* system;
};
// Get indexes this table with the numeric value of FontStyle, so the order must follow that enum,
// and the arrays of five in Get must grow with it.
constexpr StyleFile kFiles[] = {
    {"Fonts/Quicksand-Light.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Light.ttf"},
    {"Fonts/Quicksand-Regular.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"},
    {"Fonts/Quicksand-Medium.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf"},
    {"Fonts/Quicksand-Bold.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
    {"Fonts/fontawesome-webfont.ttf", "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"},
};

}  // namespace

struct Font::Face {
  FT_Face face = nullptr;
  // Lets the early returns in Load release a face that was opened but could not be sized.
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& file) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  auto face = std::make_unique<Face>();
  if (FT_New_Face(lib, file.c_str(), 0, &face->face) != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(face->face, 0, kRasterSize) != 0) return nullptr;
  std::unique_ptr<Font> font(new Font());
  const float upem = static_cast<float>(face->face->units_per_EM);
  font->ascender_ = static_cast<float>(face->face->ascender) / upem;
  font->descender_ = static_cast<float>(face->face->descender) / upem;
  font->lineHeight_ = static_cast<float>(face->face->height) / upem;
  font->face_ = std::move(face);
  return font;
}

const Font* Font::Get(FontStyle style) {
  static std::array<std::unique_ptr<Font>, 5> fonts;
  static std::array<bool, 5> tried{};
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const auto i = static_cast<size_t>(style);
  if (!tried[i]) {
    // Set before loading, so a font that fails is logged once and gives null from then on without
    // touching the disk again.
    tried[i] = true;
    std::string path = Resources::Path(kFiles[i].asset).string();
    if (!std::filesystem::exists(path)) path = kFiles[i].system;
    fonts[i] = Load(path);
    if (!fonts[i]) Log::Error(std::string("font missing or unreadable: ") + kFiles[i].asset);
  }
  return fonts[i].get();
}

void Font::Prewarm(std::string_view text) const {
  for (unsigned char c : text) GetGlyph(c);
}

const Font::Glyph& Font::GetGlyph(char32_t cp) const {
  if (cp < 128 && ascii_[cp]) return *ascii_[cp];
  auto it = glyphs_.find(cp);
  if (it == glyphs_.end()) it = glyphs_.emplace(cp, Rasterise(cp)).first;
  // Keeps a pointer into glyphs_, so that map must not move its elements as it grows.
  if (cp < 128) ascii_[cp] = &it->second;
  return it->second;
}

Font::Glyph Font::Rasterise(char32_t cp) const {
  Glyph g;
  FT_Face f = face_->face;
  const FT_UInt index = FT_Get_Char_Index(f, cp);
  // Index 0 is the font's missing-glyph shape; it is still rasterised, with found left false.
  g.found = index != 0;
  if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
  const float em = static_cast<float>(kRasterSize);
  // FreeType gives this advance in 16.16 fixed point and the metrics below in 26.6, hence 65536
  // and 64.
  g.advance = static_cast<float>(f->glyph->linearHoriAdvance) / 65536.f / em;
  g.inkSize = glm::vec2(f->glyph->metrics.width, f->glyph->metrics.height) / 64.f / em;
  if (g.inkSize.x <= 0.f || g.inkSize.y <= 0.f) return g;  // a blank (space)
  // Coverage first, then the distance field from it: the bitmap route is over twice as fast
  // as the outline route and looks the same at our sizes.
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_SDF) != 0) return g;
  const FT_Bitmap& bm = f->glyph->bitmap;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w <= 0 || h <= 0) return g;
  TextureAtlas& atlas = UiAtlases::Glyphs();
  const auto rect = atlas.Allocate(w, h);
  if (!rect) {
    Log::Error("glyph atlas full");
    return g;
  }
  atlas.Write(*rect, bm.buffer, bm.pitch);
  g.atlasRect = *rect;
  // bitmap_top runs from the baseline up to the top row, so subtracting the height gives the
  // bottom edge: top 40 and height 50 put it 10 pixels below the baseline.
  g.offset = glm::vec2(f->glyph->bitmap_left, f->glyph->bitmap_top - h) / em;
  g.size = glm::vec2(w, h) / em;
  return g;
}

}  // namespace eng
